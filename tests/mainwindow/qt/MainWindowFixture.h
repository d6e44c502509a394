#pragma once
// kelvane's window built for a test: a temporary program folder, recorded
// messages, a fixed date, dialogs that answer from a queue. Destroyed by
// Close() or at the end of the test. The test executable provides the
// application (support/QtTestApplication.h for the offscreen window tests).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QRadioButton>
#include <deque>
#include <string>
#include <vector>

#include "mainwindow/qt/MapGeneratorMain.h"
#include "support/TestSupport.h"

// Answers every dialog with the next queued path ("" when the queue is empty).
class TQueuedChooser : public IFileChooser, public IFolderChooser {
 public:
  std::string OpenFile(const std::string& folder, const std::string& filter) override { return Next(folder, filter); }
  std::string SaveFile(const std::string& folder, const std::string& filter) override { return Next(folder, filter); }
  std::string ChooseFolder(const std::string& start) override { return Next(start, ""); }
  std::string Choose(const TFileDialogState& state) override {
    LastName = state.FileName;
    LastSaveMode = state.SaveMode;
    return Next(state.Folder, state.Filter);
  }
  std::deque<std::string> Answers;
  std::string LastFolder, LastFilter, LastName;
  bool LastSaveMode = false;
  int Calls = 0;

 private:
  std::string Next(const std::string& folder, const std::string& filter) {
    ++Calls;
    LastFolder = folder;
    LastFilter = filter;
    if (Answers.empty()) return "";
    std::string a = Answers.front();
    Answers.pop_front();
    return a;
  }
};

// Answers every question with the next queued answer (-1, dismissed, when
// the queue is empty) and keeps the texts asked.
class TQueuedQuestions : public IQuestion {
 public:
  int Ask(const std::string& text, const std::vector<std::string>&) override {
    Asked.push_back(text);
    if (Answers.empty()) return -1;
    const int a = Answers.front();
    Answers.pop_front();
    return a;
  }
  std::deque<int> Answers;
  std::vector<std::string> Asked;
};

class TMainWindowTest : public ::testing::Test {
 protected:
  // A day that is not the 13th.
  static QDate PlainDay() { return QDate(2024, 5, 2); }

  TMainForm& Open(QDate today = PlainDay()) {
    TMainFormEnvironment env;
    env.ProgramDir = Dir.Path();
    env.Today = today;
    env.Messages = &Messages;
    env.Questions = &Questions;
    env.FileDialog = &Chooser;
    env.FolderDialog = &Chooser;
    CreateMainForm(Form, nullptr, env);
    Window = Form->Form;
    return *Form;
  }
  // Clicks the language radio of lang (0 English, 1 Russian, 2 slang).
  void SelectLanguage(uint8_t lang) {
    QRadioButton* radios[] = {Form->LangEnglishRadio, Form->LangRussianRadio, Form->LangSlangRadio};
    radios[lang]->click();
    ASSERT_EQ(Globals.Lang, lang);
  }
  // Lets the message loop run once (held start-up messages, queued calls).
  static void Pump() { QCoreApplication::processEvents(); }
  // Destroys the window as closing it does.
  void Close() {
    if (Window) delete Window.data();
    Form = nullptr;
  }
  void TearDown() override { Close(); }

  // The control of the window named name, or null.
  template <class T = QObject>
  T* Find(const char* name) const {
    return Window ? Window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  }

  TTempDir Dir;
  TRecordedMessages Messages;
  TQueuedQuestions Questions;
  TQueuedChooser Chooser;
  TMainForm* Form = nullptr;
  QPointer<TKelvaneWindow> Window;
};
