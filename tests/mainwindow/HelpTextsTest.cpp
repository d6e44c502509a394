// The help table's lookup and the 3D help's video-memory statistics,
// without the window (the texts themselves: MapGeneratorMainHelpTest).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mainwindow/HelpTexts.h"
#include "preview3d/Recording3DDevice.h"

namespace {

// A missing row gives a visible marker instead of a null dereference, so the comparison fails with
// a readable text.
std::string Help(const char* command, uint8_t lang) {
  const THelpText* row = FindHelpText(command);
  return row ? HelpText(*row, lang) : "<no row>";
}

TEST(HelpTexts, CommandsMatchExactlyAndOtherLanguagesGiveNothing) {
  // Languages run from 0 to 2 here; 3 is the first value past them and must give an empty text.
  for (const THelpText& row : HelpTexts()) EXPECT_EQ(HelpText(row, 3), "") << row.Command;
  EXPECT_NE(FindHelpText("HFlatMap"), nullptr);
  EXPECT_EQ(FindHelpText("hflatmap"), nullptr);
  EXPECT_EQ(HelpMessage("Inctructions", 0), "");
}

TEST(HelpTexts, TheThreeDHelpEndsWithTheVideoMemoryStatistics) {
  T3DMemoryState active;
  active.Active = active.HasVertexBuffer = true;
  // A vertex counts as 32 bytes: 10000 * 32 = 320000 bytes, and 320000 / 1024 = 312.5 is shown as
  // 312, cut and not rounded. The texture's 131072 bytes are exactly 128 kb.
  active.VertexCount = 10000;
  active.TextureBytes = 131072;
  T3DMemoryState noBuffer = active;
  // The counts stay set, which shows that an active state without a vertex buffer is still
  // reported as not active.
  noBuffer.HasVertexBuffer = false;
  const struct {
    uint8_t Lang;
    T3DMemoryState State;
    const char* Statistics;
  } cases[] = {
      {0, {}, "Video memory consumption statictic:\r\n3D mode not active"},
      {0, noBuffer, "Video memory consumption statictic:\r\n3D mode not active"},
      {1, {}, "Статистика использования видеопамяти:\r\n3D режим не активен"},
      {0, active,
       "Video memory consumption statictic:\r\nVertex size 320000 bytes (312 kb)\r\nTexture size 131072 bytes (128 kb)"},
      {1, active,
       "Статистика использования видеопамяти:\r\nЗанято под вершины 320000 байт (312 кб)\r\nЗанято под текстуры "
       "131072 байт (128 кб)"},
      {2, active,
       "Статистика использования видеопамяти:\r\nВертексов 320000 байт (312 кб)\r\nТекстур 131072 байт (128 кб)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VideoMemoryStatistics(c.Lang, c.State), c.Statistics) << int(c.Lang);
    // The statistics follow the row's own text directly, so any line break between them has to be
    // part of that text.
    EXPECT_EQ(HelpMessage("H3d", c.Lang, c.State), Help("H3d", c.Lang) + c.Statistics) << int(c.Lang);
  }
  // The slang says in its own words that the 3D mode is off.
  const std::string off = VideoMemoryStatistics(2, {});
  // Searching backwards from position 0 can match only at the start, so this checks the heading
  // and leaves the slang wording after it open.
  EXPECT_EQ(off.rfind("Статистика использования видеопамяти:\r\n", 0), 0u);
  EXPECT_NE(off, VideoMemoryStatistics(1, {}));
  // Large counts neither wrap nor lose digits.
  T3DMemoryState big = active;
  // 100000000 * 32 = 3200000000 is above 2147483647, the largest signed 32-bit value, so the
  // product needs a wider type; divided by 1024 it is exactly 3125000.
  big.VertexCount = 100000000;
  EXPECT_NE(VideoMemoryStatistics(0, big).find("Vertex size 3200000000 bytes (3125000 kb)"), std::string::npos);
  // Other help commands add nothing.
  EXPECT_EQ(HelpMessage("HSwamp", 0, active), Help("HSwamp", 0));
}

TEST(HelpTexts, ThePreviewStateIsReadFromTheDeviceAndItsCounters) {
  // No preview at all is a valid argument and reads as inactive.
  EXPECT_FALSE(MemoryStateOf(nullptr).Active);
  T3DPreview preview;
  preview.D3DActive = 1;  // no device: nothing runs
  EXPECT_FALSE(MemoryStateOf(&preview).Active);
  auto record = std::make_shared<TRecorded3DCalls>();
  // The preview takes over the device, and the test stops here if that fails, because the upload
  // below goes through the D3DDevice pointer.
  ASSERT_TRUE(Init3D(preview, std::make_unique<TRecording3DDevice>(record)));
  // The counters are set by hand before anything is uploaded, so the buffer flag, still false
  // below, can't have been derived from a vertex count above zero.
  preview.D3DVertexCount = 7;
  preview.D3DTextureBytes = 9;
  T3DMemoryState s = MemoryStateOf(&preview);
  EXPECT_TRUE(s.Active);
  EXPECT_FALSE(s.HasVertexBuffer);
  ASSERT_TRUE(preview.D3DDevice->UploadVertices(std::vector<TTerrainVertex>(7)));
  // The state is a copy taken at the time of the call, so it has to be read again to show the
  // upload.
  s = MemoryStateOf(&preview);
  EXPECT_TRUE(s.HasVertexBuffer);
  EXPECT_EQ(s.VertexCount, 7);
  EXPECT_EQ(s.TextureBytes, 9);
  Release3D(preview);
}

}  // namespace
