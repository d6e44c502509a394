// The messages of the core and of the window follow the language radios.
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>

#include "mainwindow/qt/CompileFixture.h"
#include "platform/Messages.h"

namespace {

class WindowMessages : public TCompileTest {
 protected:
  // The one message that action shows.
  std::string MessageOf(const std::function<void()>& action) {
    Messages.Messages.clear();
    action();
    EXPECT_EQ(Messages.Messages.size(), 1u);
    return Messages.Messages.empty() ? "" : Messages.Messages.back();
  }
};

}  // namespace

TEST_F(WindowMessages, RefusalsSpeakTheLanguageLastChosen) {
  // The clone's maps folder lies outside the program folder: choosing the
  // clone format is refused by the engine.
  WriteBytes(Dir.File("kvo.ini"), {'[', 'k', 'v', 'o', ']', '\r', '\n', 'm', 'a', 'p', 's', '=', '.', '.', '\\', 'x'});
  TMainForm& f = Start();
  auto chooseClone = [&f] {
    f.FormatKvoRadio->click();
    f.FormatJtRadio->click();
  };
  auto compileUnnamed = [&f] {
    f.FormatKvoRadio->click();
    f.MapNameEdit->setText("");
    f.CompileButton->click();
  };
  struct TCase {
    uint8_t Lang;
    const char* Folder;   // the engine's refusal
    const char* Unnamed;  // the window's own refusal
  };
  const TCase cases[] = {
      {0, "kvo.ini: the folder \"../x\" of key \"maps\" must lie inside the program folder",
       "Type a map file name first (a name without a folder)."},
      {1, "kvo.ini: папка \"../x\" ключа \"maps\" должна лежать внутри папки программы",
       "Сначала введите имя файла карты (без папки)."},
      {2, "kvo.ini: папка \"../x\" ключа \"maps\" должна лежать внутри папки программы", "Имя файлу дай, без папок."},
      {0, "kvo.ini: the folder \"../x\" of key \"maps\" must lie inside the program folder",
       "Type a map file name first (a name without a folder)."},
  };
  // The window starts in Russian, and so do its messages.
  EXPECT_EQ(MessageOf(chooseClone), cases[1].Folder);
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Lang));
    SelectLanguage(c.Lang);
    EXPECT_EQ(MessageOf(chooseClone), c.Folder);
    EXPECT_EQ(MessageOf(compileUnnamed), c.Unnamed);
  }
}

TEST_F(WindowMessages, AFailedSaveSaysWhyInTheLanguageChosen) {
  TMainForm& f = Start();
  // A folder stands where the map file would go: the map cannot replace it.
  std::filesystem::create_directory(Dir.File("taken.wrl"));
  f.MapNameEdit->setText("taken");
  SelectLanguage(2);
  Messages.Messages.clear();
  Compile();
  EXPECT_EQ(Messages.Messages,
            std::vector<std::string>{"Не удалось заменить " + Dir.File("taken.wrl") + ": это папка"});
  EXPECT_TRUE(std::filesystem::is_directory(Dir.File("taken.wrl")));
}
