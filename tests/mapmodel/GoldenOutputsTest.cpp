// Golden table of every writer of the map model: the hash of each output on
// small fixed maps. A change that moves any written byte fails its row.
#include <gtest/gtest.h>

#include "WrxFixtures.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "mapmodel/QTNKvoMapPalette.h"
#include "mapmodel/QTNKvoMapRender.h"
#include "mapmodel/QWRXMapLists.h"
#include "platform/RunTimeRandom.h"
#include "support/GoldenTable.h"

using namespace wrxfix;

namespace {

using TBytes = std::vector<uint8_t>;

// A map of 12 sprites of every colour, cells and minimap from the seed.
TKvoMap PlainMap() { return MakeTestMap(12, 3); }

// A map of 40 sprites drawn from palette entries 16..55 only, so the pass
// overlay finds room for its shades.
TKvoMap FewColourMap() {
  TKvoMap gm = MakeTestMap(40, 3);
  // The fold keeps the low range full: 39 becomes 55, 40 wraps to 16 and 255 becomes 16 + 15 = 31.
  // The palette itself keeps its entries; only the pixels stop referring to those outside 16..55.
  for (TSpriteTile& s : gm.Sprites)
    for (auto& row : s.Pixels)
      for (auto& px : row) px = static_cast<uint8_t>(16 + px % 40);
  // Forty sprites have the indexes 0 to 39, so 40 is the lowest index past the table, the value at
  // which a wrong bounds check would show first.
  gm.Cell(5, 0) = 40;  // names no sprite
  return gm;
}

// Pass overlay of every value 0..3 and one that tints nothing (4).
std::unique_ptr<TMapGrid> Overlay() {
  auto grid = NewMapGrid(kMapSize, kMapSize);
  // Any five neighbouring cells along x or along y hold all five values, since both 1 and 2 have
  // no factor in common with 5. Cell (3, 4), for example, gets (3 + 8) % 5 = 1.
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y) grid->Cells[x][y] = static_cast<uint8_t>((x + 2 * y) % 5);
  return grid;
}

PSpriteGenerator GeneratorWithTiles() {
  PSpriteGenerator g = NewSpriteGenerator();
  g->TileA = MakeTestTile(50);
  g->TileB = MakeTestTile(51);
  // No two entries are equal, because the first component alone counts from 0 to 255. Entry 200
  // becomes 200, 100, 55, so a writer that swaps components or entries changes the hash.
  for (int i = 0; i < 256; ++i) g->Palette[i] = MakeRGBQuad(uint8_t(i), uint8_t(i / 2), uint8_t(255 - i));
  return g;
}

// The map comes by value, so a temporary can be passed in and the writer works on this function's
// own copy.
TBytes Image(TKvoMap gm, bool asWRX) { return MakeWrlImage(gm, asWRX); }

// The file that write writes for gm at the path it is given.
TBytes PartFile(TKvoMap gm, const std::function<std::string(TKvoMap& gm, const std::string& path)>& write) {
  // The path is dir with "part" joined on directly, without a separator, so dir has to end in one.
  // Both uses of the name must agree, or the bytes read back are not those that write produced.
  return WrittenFile("part", [&](const std::string& dir) { return write(gm, dir + "part"); });
}

TBytes Wrx(TWRXMap& root, IMessageSink* messages = nullptr) {
  TBytes out;
  // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not compile in
  // a function that returns bytes. After a failure the test goes on with whatever out holds.
  EXPECT_EQ(MakeWRXImage(root, out, messages), "");
  return out;
}

// The playable tree saved into folder and read back from there (its
// attachments then come from the saved file).
PWRXMap SavedPlayableTree(const TTempDir& folder) {
  // The caller must keep folder alive for as long as it uses the returned map, because the
  // attachments are read from the file saved there. That is why the folder is a parameter and not
  // a local of this function.
  PWRXMap root = PlayableTree(folder);
  EXPECT_EQ(SaveWRXtoFile(*root, folder.Path(), "round"), "");
  PWRXMap back = NewWRXMap();
  // The loader wants the full file name, while the saver above takes "round" and adds the
  // extension itself.
  EXPECT_EQ(LoadWRX(*back, folder.Path(), "round.wrl"), "");
  return back;
}

// Generated tiles: pixels and a description for land, water and shore, then
// an obstacle tile without one; a map of 112 x 112 showing them in turn.
PWRXMap GeneratedTileTree() {
  PWRXMap root = NewWRXMap();
  for (uint8_t pass = 0; pass < 3; ++pass)
    for (int variant = 0; variant < 2; ++variant) {
      TWRXTile rec = Tile64Of(pass * 10 + variant, pass);
      // Each record is put together from two fixtures: Tile64Of supplies the pixels and Tile32Of
      // the description for the same pass type. With both present, the simplifying rows have a
      // description to render from as well as pixels to write.
      rec.Tile32 = std::move(Tile32Of(static_cast<uint8_t>(variant), pass).Tile32);
      SetWRXTile(*root, -1, std::move(rec));
    }
  // This is the seventh tile, after the 3 x 2 made above, so the tile indexes run from 0 to 6,
  // which is the range of i % 7 below.
  SetWRXTile(*root, -1, Tile64Of(77, kPassBlocked));
  TWRXMap& child = AddChildMap(*root);
  TWRXMapData& d = GetMapData(child);
  SetCellsSize(d, kMapSize, kMapSize);
  // 112 is 16 times 7, so each line of the grid starts again at tile 0 and the map shows stripes:
  // the cell [r][c] holds c % 7.
  for (int i = 0; i < kMapCells; ++i) (*d.Cells)[i / kMapSize][i % kMapSize] = i % 7;
  d.Palette = NewQuadPalette();
  // The casts wrap modulo 256 on purpose. Entry 100 gets 100, 300 - 256 = 44 and 700 - 512 = 188,
  // so the three components run apart and a mix-up between them is visible.
  for (int i = 0; i < 256; ++i) d.Palette->Entries[i] = MakeRGBQuad(uint8_t(i), uint8_t(3 * i), uint8_t(7 * i));
  child.Tilesets = PlainTilesets();
  return root;
}

// 2400 sprites, the upper half copies of the lower one (every fifth copy with
// another pass type), cells over all of them: the optimisation's threads run.
TKvoMap HalfDuplicateMap() {
  TKvoMap gm = MakeTestMap(1200, 9);
  for (int i = 0; i < 1200; ++i) {
    // A copy, not a reference: AddSprite grows the same vector, and a reference into it could
    // dangle once the vector reallocates.
    TSpriteTile t = gm.Sprites[i];
    // Pass counts when sprites are compared, so these 240 copies do not merge with the sprite they
    // were taken from, while the other 960 do. A pass of 3 wraps round to 0.
    if (i % 5 == 0) t.Pass = static_cast<uint8_t>((t.Pass + 1) % 4);
    AddSprite(gm, t);
  }
  // 7919 has no factor in common with 2400, so any 2400 cells in a row name each sprite once: cell
  // 1 shows 719, cell 2 shows 1438. No sprite is therefore dropped for being unused before
  // merging. The largest product is about 99 million and fits an int.
  for (int i = 0; i < kMapCells; ++i) gm.Cells[i] = static_cast<uint16_t>((i * 7919) % 2400);
  return gm;
}

TBytes TableBytes(const TTextTable& table) {
  TGoldenBytes out;
  // The widths are hashed along with the captions, so a change of layout alone also fails the row.
  for (const auto& c : table.Columns) out.Add(c.Caption).AddU32(static_cast<uint32_t>(c.Width));
  for (const auto& row : table.Rows)
    for (const auto& cell : row) out.Add(cell);
  return out.Take();
}

}  // namespace

// Three rows expect the same hash: the image made in memory, the file saved from the map, and the
// file saved again after loading. They have to change together; if only one moves, the file no
// longer equals the image, or loading loses something that saving writes.
TEST(GoldenOutputs, WrlImages) {
  ExpectGoldenRows({
      {"MakeWrlImage", [] { return Image(PlainMap(), false); }, "0e9d90a5f3d1e735"},
      {"MakeWrlImage with the WRX header", [] { return Image(PlainMap(), true); }, "50f18160361c3009"},
      {"SaveWRL file",
       [] {
         TKvoMap gm = PlainMap();
         return WrittenFile("map.wrl", [&](const std::string& dir) { return SaveWRL(gm, dir, "map", nullptr, false); });
       },
       "0e9d90a5f3d1e735"},
      {"SaveWRL appended to a stream",
       [] {
         TKvoMap gm = PlainMap();
         // The writer already holds "abc", so the row shows that the map is appended behind
         // existing bytes. The returned length is hashed after the stream and is therefore pinned
         // as well.
         TByteWriter w;
         w.WriteString("abc");
         int32_t length = 0;
         EXPECT_EQ(SaveWRL(gm, "", "", &w, true, &length), "");
         return TGoldenBytes().Add(w.Bytes()).AddU32(static_cast<uint32_t>(length)).Take();
       },
       "53397276299ef662"},
      {"SaveWRL of a 50 x 30 map",
       [] {
         TKvoMap gm = PlainMap();
         gm.Width = gm.ViewWidth = 50;
         gm.Height = gm.ViewHeight = 30;
         // The save call below passes an empty name, so the file name has to come from FileName.
         // It already carries the extension, and the output must still be small.wrl.
         gm.FileName = "small.wrl";
         return WrittenFile("small.wrl", [&](const std::string& dir) { return SaveWRL(gm, dir, "", nullptr, false); });
       },
       "0eae19b96218d0c9"},
      {"LoadWRL then SaveWRL",
       [] {
         TTempDir dir;
         TKvoMap gm = PlainMap();
         EXPECT_EQ(SaveWRL(gm, dir.Path(), "first", nullptr, false), "");
         TKvoMap back;
         EXPECT_EQ(LoadWRL(back, dir.Path(), "first.wrl"), "");
         return WrittenFile("again.wrl",
                            [&](const std::string& d) { return SaveWRL(back, d, "again", nullptr, false); });
       },
       "0e9d90a5f3d1e735"},
  });
}

// The playable file and the same tree saved again after loading share one hash, so a load must
// restore everything the playable writer puts out, attachments and comment included.
TEST(GoldenOutputs, WrxFiles) {
  ExpectGoldenRows({
      {"MakeWRXImage of a 20 x 20 map as blocks",
       [] {
         PWRXMap root = MakeTree(20, 20, 30);
         // Cyrillic text sends characters outside ASCII through the string writing, which a plain
         // name would not test.
         GetMapData(*root->Children[0]).Name = "Карта";
         return Wrx(*root);
       },
       "f89f9da1d8c22c5d"},
      {"MakeWRXImage of two maps, the second sharing the first one's cells",
       [] {
         PWRXMap root = MakeTree(16, 12, 10, 2);
         TWRXMap& second = AddChildMap(*root);
         TWRXMapData& d = GetMapData(second);
         d.Name = "Второй";
         d.Description = "shares the cells";
         d.Width = 16;
         d.Height = 12;
         // Both maps now point at one grid, and CellsFrom names the child that owns it by its
         // index in Children. Width and Height are set by hand for this reason and must match the
         // 16 x 12 of the first map.
         d.Cells = root->Children[0]->MapData->Cells;
         d.CellsFrom = 0;
         d.Minimap = NewByteGrid();
         SetGridSize(*d.Minimap, 16, 12);
         d.Palette = NewQuadPalette();
         return Wrx(*root);
       },
       "0d32cab08125cbc2"},
      {"MakeWRXImage renders tiles known by their description",
       [] {
         // Rendering draws from the run-time random numbers, so the seed is set inside the row and
         // before any tile is made. Without it the hash would depend on which rows ran earlier.
         SeedRunTimeRandom(41);
         PWRXMap root = NewWRXMap();
         for (uint8_t pass = 0; pass < 3; ++pass) SetWRXTile(*root, -1, Tile32Of(pass, pass));
         TWRXMap& child = AddChildMap(*root);
         TWRXMapData& d = GetMapData(child);
         SetCellsSize(d, 6, 5);
         // The first index is the row here: cell 13 of the 6 x 5 map is [2][1] and shows tile 1.
         // TMapGrid, used for the pass overlay, is indexed the other way round, column first.
         for (int i = 0; i < 30; ++i) (*d.Cells)[i / 6][i % 6] = i % 3;
         d.Palette = NewQuadPalette();
         child.Tilesets = PlainTilesets();
         return Wrx(*root);
       },
       "37c746f23abf8a51"},
      {"SaveWRXtoFile playable with attachments and comment",
       [] {
         // This folder holds the files behind the attachments and is a different one from the
         // folder the map is saved to. It is declared before the tree so that it is destroyed
         // after it.
         TTempDir dir;
         PWRXMap root = PlayableTree(dir);
         return WrittenFile("round.wrl", [&](const std::string& d) { return SaveWRXtoFile(*root, d, "round"); });
       },
       "92c1ca23a4651254"},
      {"SaveWRXtoFile compact playable, generated tiles simplified",
       [] {
         SeedRunTimeRandom(5);
         PWRXMap root = GeneratedTileTree();
         root->Playable = 1;
         root->Compact = 1;
         return WrittenFile("compact.wrl", [&](const std::string& d) { return SaveWRXtoFile(*root, d, "compact"); });
       },
       "90309964abbdcb7c"},
      {"SaveWRXtoFile playable without a palette falls back to blocks",
       [] {
         PWRXMap root = MakeTree(10, 10, 5);
         root->Playable = 1;
         root->Children[0]->MapData->Palette.reset();
         // The message texts are hashed behind the file, so the row pins both the fallback output
         // and what the user is told about it.
         TRecordedMessages messages;
         TBytes file =
             WrittenFile("none.wrl", [&](const std::string& d) { return SaveWRXtoFile(*root, d, "none", &messages); });
         TGoldenBytes out;
         out.Add(file);
         for (const std::string& m : messages.Messages) out.Add(m);
         return out.Take();
       },
       "4a56c56c9934d052"},
      {"LoadWRX then SaveWRXtoFile",
       [] {
         TTempDir dir;
         PWRXMap back = SavedPlayableTree(dir);
         // Set by hand, so the comparison with the playable row does not rest on loading to switch
         // this flag on.
         back->Playable = 1;
         return WrittenFile("again.wrl", [&](const std::string& d) { return SaveWRXtoFile(*back, d, "again"); });
       },
       "92c1ca23a4651254"},
      {"ExtractAttachment of a loaded file",
       [] {
         TTempDir dir;
         PWRXMap back = SavedPlayableTree(dir);
         TItemList list;
         FillAttachmentList(*back, list, false);
         // ExtractAttachment takes its choice from the list's Current, so the list must be filled
         // and an entry selected before the call.
         list.Current = 0;
         return WrittenFile("out.bin",
                            [&](const std::string& d) { return ExtractAttachment(*back, list, d + "out.bin").Message; });
       },
       "e97ee816264b766b"},
      {"SetAttachmentText and RemoveAttachment, then SaveWRXtoFile",
       [] {
         TTempDir dir;
         PWRXMap root = PlayableTree(dir);
         WriteBytes(dir.File("more.txt"), {'m', 'o', 'r', 'e'});
         root->Attachments.push_back(AttachmentOf(dir.File("more.txt"), "ещё"));
         TItemList list;
         // The list is filled after more.txt was added, so it covers that entry too. It is not
         // filled again between the two edits: changing a text moves no entry, so index 1 still
         // names the same attachment.
         FillAttachmentList(*root, list, false);
         list.Current = 0;  // notes.bin
         SetAttachmentText(*root, list, "новый текст");
         list.Current = 1;  // gone.bin
         RemoveAttachment(*root, list);
         return WrittenFile("edited.wrl", [&](const std::string& d) { return SaveWRXtoFile(*root, d, "edited"); });
       },
       "78147358383f9f34"},
      {"SerialiseMapBlock minimap and cells",
       [] {
         PWRXMap root = MakeTree(9, 7, 300);
         // Both blocks go into one hash, the minimap first, so their order here is part of the
         // expected value.
         return TGoldenBytes()
             .Add(*SerialiseMapBlock(*root->Children[0], kWrxMinimap))
             .Add(*SerialiseMapBlock(*root->Children[0], kWrxCells8))
             .Take();
       },
       "d3b6553c5ced7359"},
  });
}

// BuildKvoMap turns a child map into a flat TKvoMap, and OptimizeSprites then changes that map in
// place. The images are therefore taken after the optimisation has reported Completed.
TEST(GoldenOutputs, BuiltAndOptimisedMaps) {
  ExpectGoldenRows({
      {"BuildKvoMap of a 20 x 20 map, centred",
       [] {
         PWRXMap root = MakeTree(20, 20, 30);
         // Only the child is handed over, yet its tiles lie in the Tiles of the root, so root has
         // to live until the build is done.
         return Image(*BuildKvoMap(*root->Children[0], false), false);
       },
       "65e655ddab4183ec"},
      {"BuildKvoMap simplified",
       [] {
         SeedRunTimeRandom(5);
         PWRXMap root = GeneratedTileTree();
         return Image(*BuildKvoMap(*root->Children[0], true), false);
       },
       "d619b97284d99637"},
      {"OptimizeSprites of a centred map with duplicates",
       [] {
         PWRXMap root = MakeTree(20, 20, 30);
         // Tiles 20 to 29 become equal to tiles 0 to 9, tile 23 to tile 3 for instance. This must
         // precede the build, which carries the tiles over into the sprite table that is
         // optimised.
         for (int i = 0; i < 10; ++i) root->Tiles[20 + i] = CopyOf(root->Tiles[i]);
         PKvoMap gm = BuildKvoMap(*root->Children[0], false);
         EXPECT_EQ(OptimizeSprites(*gm, nullptr, nullptr), TOptimizeResult::Completed);
         return Image(*gm, false);
       },
       "11d5165a9ddf4daf"},
      {"OptimizeSprites of 2400 sprites, half duplicates",
       [] {
         TKvoMap gm = HalfDuplicateMap();
         EXPECT_EQ(OptimizeSprites(gm, nullptr, nullptr), TOptimizeResult::Completed);
         TGoldenBytes out;
         out.Add(MakeWrlImage(gm, false));
         // Number and Content are added by themselves, so the hash covers them whatever the image
         // contains. After a completed run Number holds how many cells show the sprite.
         for (const TSpriteTile& s : gm.Sprites) out.AddU32(static_cast<uint32_t>(s.Number)).AddU32(s.Content);
         return out.Take();
       },
       "6ada56aaae336e91"},
      {"BlankSpareColors then MakeWrlImage",
       [] {
         TKvoMap gm = FewColourMap();
         BlankSpareColors(gm);
         return MakeWrlImage(gm, false);
       },
       "069dc0326902bec6"},
      {"PaletteStatistics report",
       [] {
         TKvoMap gm = FewColourMap();
         TTextTable table;
         PaletteStatistics(gm, table);
         return TableBytes(table);
       },
       "9e9ebefa90873649"},
  });
}

// Some outputs are reached by two routes and must stay equal: the minimap written to a stream and
// the minimap bitmap saved to a file expect the same hash.
TEST(GoldenOutputs, PartExports) {
  ExpectGoldenRows({
      {"MinimapToBMP",
       [] {
         TByteWriter w;
         MinimapToBMP(PlainMap(), w);
         return w.Take();
       },
       "bc5c62cf3d2f8964"},
      {"OneSpriteBMP of sprite 3, TileB and TileA",
       [] {
         TKvoMap gm = PlainMap();
         PSpriteGenerator g = GeneratorWithTiles();
         TGoldenBytes out;
         // Negative indexes pick the generator's tiles instead of a map sprite, -1 for TileB and
         // -2 for TileA, which is why a generator is passed. Each picture gets a fresh writer, so
         // each starts at the beginning of its own stream.
         for (int index : {3, -1, -2}) {
           TByteWriter w;
           EXPECT_TRUE(OneSpriteBMP(gm, index, w, g.get()));
           out.Add(w.Bytes());
         }
         return out.Take();
       },
       "a61e04a751c1d80f"},
      {"SpriteSheetBMP 5 a row without gap",
       [] {
         TByteWriter w;
         // Twelve sprites at 5 a row leave two in the third row, so the unused part of the sheet
         // is pinned too. At 4 a row, as in the next case, the three rows are full.
         EXPECT_EQ(SpriteSheetBMP(PlainMap(), 5, w, 0), "");
         return w.Take();
       },
       "a28064adee7ea87b"},
      {"SpriteSheetBMP 4 a row with gap 1",
       [] {
         TByteWriter w;
         EXPECT_EQ(SpriteSheetBMP(PlainMap(), 4, w, 1), "");
         return w.Take();
       },
       "b4ff3aafd8a686da"},
      {"SaveBitmapFile of the minimap",
       [] {
         return PartFile(PlainMap(), [](TKvoMap& gm, const std::string& path) {
           return SaveBitmapFile(gm, *MinimapBitmap(gm), path);
         });
       },
       "bc5c62cf3d2f8964"},
      {"SaveBitmapPNG of a sprite sheet",
       [] {
         return PartFile(PlainMap(), [](TKvoMap& gm, const std::string& path) {
           return SaveBitmapPNG(gm, *SpriteSheetBitmap(gm, 3, 2), path);
         });
       },
       "2b359ce6d2a0452c"},
      {"WriteHeaderFile",
       [] {
         return PartFile(PlainMap(), [](TKvoMap& gm, const std::string& path) {
           // 0x0170 is 368, whose low byte, 112, equals kMapSize. Only the high byte sets it apart
           // from the usual width, so a writer that kept just one byte would be noticed.
           gm.Width = 0x0170;
           return WriteHeaderFile(gm, gm.Header, path);
         });
       },
       "0bce92c8245fc50e"},
      {"WriteMinimapFile",
       [] {
         return PartFile(PlainMap(),
                         [](TKvoMap& gm, const std::string& path) { return WriteMinimapFile(gm, gm.Minimap, path); });
       },
       "2e5c9ecf53d91074"},
      {"WriteCellsFile",
       [] {
         return PartFile(PlainMap(),
                         [](TKvoMap& gm, const std::string& path) { return WriteCellsFile(gm, gm.Cells, path); });
       },
       "3be8d3e8f0995853"},
      {"WriteDatPart passtable",
       [] {
         return PartFile(PlainMap(), [](TKvoMap& gm, const std::string& path) {
           // The table now has 13 entries for 12 sprites, so the row fixes what is written when
           // the two lengths disagree.
           gm.PassTable.push_back(9);  // longer than SpriteCount
           return WriteDatPart(gm, "passtable", path);
         });
       },
       "4b802e82f85fe029"},
      {"WriteDatPart spritesDAT",
       [] {
         return PartFile(PlainMap(),
                         [](TKvoMap& gm, const std::string& path) { return WriteDatPart(gm, "spritesDAT", path); });
       },
       "58e9d9c27d126a7c"},
      {"WritePaletteFile",
       [] {
         return PartFile(PlainMap(),
                         [](TKvoMap& gm, const std::string& path) { return WritePaletteFile(gm, gm.Palette, path); });
       },
       "7d778ac9e6072c17"},
      {"WriteDescriptionFile",
       [] {
         return PartFile(PlainMap(), [](TKvoMap& gm, const std::string& path) {
           return WriteDescriptionFile(gm, "112", "112", "Карта_cells.dat", "a_blocks.dat", "a_pass.dat", "a_mini.dat",
                                       path);
         });
       },
       "8bf84d748f1f9c32"},
      {"PassGridText of a 30 x 20 view",
       [] {
         TKvoMap gm = PlainMap();
         gm.ViewWidth = 30;
         gm.ViewHeight = 20;
         // The cell lies inside the 30 x 20 view and its value is far above the 12 sprites, so the
         // text has to cope with an index that has no pass type.
         gm.Cell(2, 0) = 60000;
         const std::string text = PassGridText(gm);
         return TBytes(text.begin(), text.end());
       },
       "1ee2fcf91c128551"},
  });
}

TEST(GoldenOutputs, KeyedSpriteExports) {
  std::vector<TGoldenRow> rows;
  // The "spritesBMP" key at 5 a row expects the hash of SpriteSheetBMP at 5 a row without gap, so
  // the key must lead to that same sheet.
  for (auto [key, perRow, expected] : std::initializer_list<std::tuple<const char*, int, const char*>>{
           {"spritesPNG", 4, "d32a782ca3b9b899"},
           {"spritesBMP", 5, "a28064adee7ea87b"},
           {"spritesPNG1", 5, "2469f6b8c8ec925a"},
           {"spritesBMP1", 3, "af72194bcbd422e2"},
           {"oneSpritePCX", 0, "ff52a4f85713846a"},
           {"oneSprite", 7, "22a8c04ba87b41c5"},
           {"PassGrid", 0, "ec29325ac13df555"},
       })
    rows.push_back({std::string("ExportSprites ") + key,
                    [key = std::string(key), perRow = perRow] {
                      PSpriteGenerator g = GeneratorWithTiles();
                      return PartFile(PlainMap(), [&](TKvoMap& gm, const std::string& path) {
                        return ExportSprites(gm, key, perRow, path, g.get());
                      });
                    },
                    expected});
  ExpectGoldenRows(rows);
}

// The step 16 picture from RenderMap and the file from SaveMapBMP at step 16 share a hash, so the
// file writer must add nothing to the rendered stream and leave nothing out.
TEST(GoldenOutputs, MapPictures) {
  auto render = [](uint8_t step, bool overlay) {
    TKvoMap gm = FewColourMap();
    auto grid = Overlay();
    TByteWriter w;
    // The four zeros leave the region open and give the whole map, as the equal hash of SaveMapBMP
    // shows, a call that takes no region at all.
    EXPECT_EQ(RenderMap(gm, w, step, overlay ? grid.get() : nullptr, 0, 0, 0, 0, nullptr), "");
    return w.Take();
  };
  ExpectGoldenRows({
      {"RenderMap step 5", [&] { return render(5, false); }, "4a558e2cf67f0ca3"},
      {"RenderMap step 16", [&] { return render(16, false); }, "43626d7a1b2f645b"},
      {"RenderMap step 64", [&] { return render(64, false); }, "c6bc20ff74a050bb"},
      {"RenderMap step 8 with the pass overlay", [&] { return render(8, true); }, "81e4a1ac35c23564"},
      {"RenderMap of 50 x 3 cells from (10, 20) at step 16",
       [] {
         TKvoMap gm = FewColourMap();
         TByteWriter w;
         // This covers x from 10 to 59 and y from 20 to 22. The cell at (5, 0) that names no
         // sprite lies outside, so only the pictures of the whole map exercise it.
         EXPECT_EQ(RenderMap(gm, w, 16, nullptr, 10, 20, 50, 3, nullptr), "");
         return w.Take();
       },
       "b9b00d43091df49f"},
      {"RenderMapBitmap step 4 with the pass overlay",
       [] {
         TKvoMap gm = FewColourMap();
         auto grid = Overlay();
         return TGoldenBytes().Add(*RenderMapBitmap(gm, 4, grid.get(), nullptr)).Take();
       },
       "1f25649e05f193a5"},
      {"SaveMapBMP step 16",
       [] {
         return PartFile(FewColourMap(), [](TKvoMap& gm, const std::string& path) { return SaveMapBMP(gm, path, 16); });
       },
       "43626d7a1b2f645b"},
      {"SaveMapPNG step 8",
       [] {
         return PartFile(FewColourMap(), [](TKvoMap& gm, const std::string& path) { return SaveMapPNG(gm, path, 8); });
       },
       "b07e1d1b1a4a8268"},
      {"SaveMapJPEG step 16 quality 75",
       [] {
         TKvoMap gm = FewColourMap();
         // SaveMapJPEG appends ".Jpg" to the path itself. The capital J matters on file systems
         // that tell case apart. JPEG bytes depend on the encoder, so a different encoder can move
         // this hash while the picture looks the same.
         return WrittenFile("m.Jpg", [&](const std::string& d) { return SaveMapJPEG(gm, d + "m", 16, 75); });
       },
       "88768e342bfe42fe"},
      {"SaveMapJPEG step 32 quality 100",
       [] {
         TKvoMap gm = FewColourMap();
         return WrittenFile("m.Jpg", [&](const std::string& d) { return SaveMapJPEG(gm, d + "m", 32, 100); });
       },
       "d2038eead9b0d578"},
  });
}
