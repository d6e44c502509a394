// The help of kelvane's "?" buttons, clicked as a user clicks them, in the
// three languages, and the 3D help's statistics of the window's preview.
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "mainwindow/HelpTexts.h"
#include "mainwindow/qt/MainWindowFixture.h"
#include "preview3d/Recording3DDevice.h"

namespace {

// Each help command with the button that runs it.
const struct {
  // The string FindHelpText looks the text up by. It has to match a row there exactly, since the
  // loop below stops at the first one that gives null.
  const char* Command;
  const char* Button;
} kHelpButtons[] = {
    {"HFlatMap", "RoughnessHelpButton"},
    {"H3dPvOpts01", "Preview3DHelpButton"},
    {"H3d", "Info3DButton"},
    {"HConvJTMP", "CustomFormatHelpButton"},
    {"HCrPreview", "ViewerPreviewHelpButton"},
    {"HAttachFileINMAP", "AttachedFilesHelpButton"},
    {"HCheatDetect", "CheatHelpButton"},
    {"HNFlatBeach", "NonFlatBeachHelpButton"},
    {"HResCompare", "CompareHelpButton"},
    {"HLoadBMP", "PictureHelpButton"},
    {"HSwamp", "SwampInfoButton"},
    {"HSelectMT", "MapNameHelpButton"},
    {"HWRX", "WrxOptionsHelpButton"},
    {"HCHpass", "PassEditHelpButton"},
    {"HOptimizeMap", "PhotoMapHelpButton"},
    {"HMView", "ViewScaleHelpButton"},
    {"HMList", "MapListHeadHelpButton"},
    {"HMirror", "MirrorHelpButton"},
    {"HHandM", "ManualPaintHelpButton"},
    {"HComile", "CompilerHelpButton"},
    {"HPComile", "PreviewHelpButton"},
    {"HRenaming", "NameSuffixHelpButton"},
    {"HCurmapSpr", "MapSpritesHelpButton"},
    {"HColls", "TilesetsHelpButton"},
    {"HJTmap", "JtInfoButton"},
    {"HObRed", "ObstacleEditorHelpButton"},
    {"HSprStatt", "PaletteStatHelpButton"},
    {"HSprStat", "SpriteEditorHelpButton"},
    {"HSprGen", "SpriteGenHelpButton"},
    {"HHWacc", "ThreadsHelpButton"},
    {"HRelief", "ReliefOptionsHelpButton"},
    {"Hpropts", "PreviewExtraHelpButton"},
    {"MakeOB", "CaptureHelpButton"},
    {"TsetRnm", "TilesetManagerHelpButton"},
};

// The window frees its preview when it closes.
class HelpButtons : public TMainWindowTest {
 protected:
  // The one message a click of the button shows.
  std::string HelpOf(const char* button) {
    // Drops messages left by earlier clicks or by opening the window, so that the count below
    // belongs to this click alone.
    Messages.Messages.clear();
    auto* b = Find<QPushButton>(button);
    if (!b) return "<no button " + std::string(button) + ">";
    b->click();
    // Both failures come back as text in angle brackets instead of an assertion. The caller's
    // comparison then fails and prints the reason, for example "<0 messages>" for a button that
    // shows nothing.
    if (Messages.Messages.size() != 1) return "<" + std::to_string(Messages.Messages.size()) + " messages>";
    return Messages.Messages[0];
  }
};

// Walks the table once per language on one open window, so a text that stayed in the previous
// language would show up in the second or third round.
TEST_F(HelpButtons, EachButtonShowsItsOneTextInTheCurrentLanguage) {
  Open();
  Pump();
  for (uint8_t lang : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
    SelectLanguage(lang);
    for (const auto& h : kHelpButtons) {
      SCOPED_TRACE(std::string(h.Command) + " " + std::to_string(lang));
      const THelpText* row = FindHelpText(h.Command);
      // Stops here on null, because the row is dereferenced a few lines down.
      ASSERT_NE(row, nullptr);
      const std::string shown = HelpOf(h.Button);
      ASSERT_FALSE(shown.empty());
      // Compares only the start of the message: the "H3d" button appends its video memory
      // statistics after the help text, so full equality would fail for that row.
      EXPECT_EQ(shown.substr(0, HelpText(*row, lang).size()), HelpText(*row, lang));
    }
  }
}

// Takes the preview through inactive, active without vertices, active with vertices and switched
// off. The fields are set by hand, so the expected numbers don't depend on a real scene.
TEST_F(HelpButtons, TheThreeDHelpReportsThePreviewOfTheWindow) {
  Open();
  Pump();
  SelectLanguage(0);
  const std::string help = HelpText(*FindHelpText("H3d"), 0);
  const std::string heading = "Video memory consumption statictic:\r\n";
  // No preview yet.
  EXPECT_EQ(HelpOf("Info3DButton"), help + heading + "3D mode not active");
  // Active, without a vertex buffer.
  T3DPreview& p = Globals.Preview3D;
  ASSERT_TRUE(Init3D(p, std::make_unique<TRecording3DDevice>(std::make_shared<TRecorded3DCalls>())));
  p.D3DActive = 1;
  // The figures for the later report: 10000 vertices at 32 bytes make 320000 bytes, and 320000 /
  // 1024 = 312.5 is shown as 312. The texture's 131072 / 1024 is exactly 128.
  p.D3DVertexCount = 10000;
  p.D3DTextureBytes = 131072;
  // The active flag and the counts alone are not enough: until vertices are uploaded to the
  // device, the text is the same as without a preview.
  EXPECT_EQ(HelpOf("Info3DButton"), help + heading + "3D mode not active");
  // With a buffer, in every language.
  ASSERT_TRUE(p.D3DDevice->UploadVertices(std::vector<TTerrainVertex>(10000)));
  EXPECT_EQ(HelpOf("Info3DButton"),
            help + heading + "Vertex size 320000 bytes (312 kb)\r\nTexture size 131072 bytes (128 kb)");
  SelectLanguage(1);
  EXPECT_EQ(HelpOf("Info3DButton"), HelpText(*FindHelpText("H3d"), 1) +
                                        "Статистика использования видеопамяти:\r\nЗанято под вершины 320000 байт "
                                        "(312 кб)\r\nЗанято под текстуры 131072 байт (128 кб)");
  SelectLanguage(2);
  EXPECT_EQ(HelpOf("Info3DButton"), HelpText(*FindHelpText("H3d"), 2) +
                                        "Статистика использования видеопамяти:\r\nВертексов 320000 байт (312 кб)\r\n"
                                        "Текстур 131072 байт (128 кб)");
  // Switched off again.
  p.D3DActive = 0;
  // Cuts the help text off the front and compares the rest with the statistics of an empty
  // argument, although the device still holds its vertices.
  EXPECT_EQ(HelpOf("Info3DButton").substr(HelpText(*FindHelpText("H3d"), 2).size()),
            VideoMemoryStatistics(2, {}));
}

TEST_F(HelpButtons, AnUnknownLanguageShowsNothing) {
  Open();
  Pump();
  // Writes the language number directly, one past the highest of the three used above, to reach
  // the case where no text exists.
  Globals.Lang = 3;
  Messages.Messages.clear();
  Find<QPushButton>("MirrorHelpButton")->click();
  EXPECT_TRUE(Messages.Messages.empty());
}

}  // namespace
