// Pages 2 to 5 of the main tab control: the map viewer, the map converter,
// the tilesets page and the save-game comparison. One row per control (name,
// container, place, text, range or start state), in creation order; then the
// events of these controls.
#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MapGeneratorMain.h"

// Builds the controls of four pages of the main window and then connects their events.
// CreateOtherPages makes one control factory and passes it to a creating function per page; these
// store each control's pointer in a member of the form and place it in the page or in a container
// made shortly before. WireOtherPages reads those members, so it has to run after the controls
// exist. The listed clicks go to ControlClick and all painting goes to PaintBoxes, while small
// local helpers add popup menus, label editing and box clicks. C(field) supplies two arguments,
// the member and its name as text, and needs a form called f in scope.
#define C(field) KVO_CONTROL(f, field)

namespace {

// Full heights of the tileset tools' groups; they start folded.
constexpr int kSpriteEditorHeight = 311, kSpriteGenHeight = 262, kPaletteStatHeight = 238,
              kObstacleEditorHeight = 400, kPictureHeight = 400, kPhotoMapHeight = 182,
              kTilesetManagerHeight = 199;

// A collapsible group of the tileset tools: created at its full height with
// its toggle ("V": start-up folds it) and its help button.
TGroupBox* ToolGroup(TControlFactory& b, TGroupBox*& group, const char* name, QWidget* container, int height,
                     const char* caption, QPushButton*& toggle, const char* toggleName, QPushButton*& help,
                     const char* helpName) {
  // The group comes first because the toggle and the help button take it as their container. The
  // parameters are references to pointers, so the factory writes all three controls straight into
  // the form's members.
  b.Group(group, name, container, Top(height), caption);
  b.Toggle(toggle, toggleName, group, "V");
  b.Help(help, helpName, group);
  return group;
}

// A row "label, then the edit filling the rest" of the converter's output groups.
void FileNameRow(TControlFactory& b, QLabel*& label, const char* labelName, QLineEdit*& edit, const char* editName,
                 QWidget* container, const char* text) {
  // The label is docked to the left and the edit takes what remains, so the row needs a container,
  // or the rest of one, to itself: a second Client control there would claim the same space. The
  // edit starts empty; a caller that wants a text sets it afterwards.
  b.Label(label, labelName, container, Left(69), text);
  b.Edit(edit, editName, container, Client(), "");
}

// Fills the page from the left: a 159-pixel column of controls docked to the top, one under
// another, and the viewer box over what is left. The column needs 80 + 88 + 16 + 132 + 22 = 338
// pixels. The docked rows follow creation order, so moving a block of calls also moves its group
// on screen.
void CreateViewerPage(TMainForm& f, TControlFactory& b) {
  QWidget* page = f.ViewerPage;
  b.Panel(C(ViewerLeftPanel), page, Left(159));
  QWidget* left = f.ViewerLeftPanel;

  b.Group(C(ViewScaleGroup), left, Top(80), "Scale");
  b.Help(C(ViewScaleHelpButton), f.ViewScaleGroup);
  // The bar runs from 3 to 64 and starts at 4. Its handler is connected later, in WireOtherPages,
  // so creating it does not trigger a rescale from here.
  b.Bar(C(ViewScaleBar), f.ViewScaleGroup, At(6, 19, 143, 16), {3, 64, 4});
  // Two 70-pixel buttons with a 3-pixel gap, 6 to 76 and 79 to 149, end at the same right edge as
  // the 143-pixel bar above them.
  b.Button(C(ViewScale50Button), f.ViewScaleGroup, At(6, 42, 70, 22), "50% scale");
  b.Button(C(ViewScale100Button), f.ViewScaleGroup, At(79, 42, 70, 22), "100% scale");

  b.Group(C(CaptureGroup), left, Top(88), "Load obtacle");
  b.Help(C(CaptureHelpButton), f.CaptureGroup);
  b.Edit(C(CaptureWidthEdit), f.CaptureGroup, At(40, 18, 34, 19), "2");
  b.Edit(C(CaptureHeightEdit), f.CaptureGroup, At(90, 18, 34, 19), "2");
  b.Label(C(CaptureSizeLabel), f.CaptureGroup, At(6, 21, 32, 13), "Size");
  b.Label(C(CaptureXLabel), f.CaptureGroup, At(78, 21, 10, 13), "x");
  b.Label(C(CaptureCellLabel), f.CaptureGroup, At(6, 41, 143, 13), "");
  b.Button(C(CaptureCornerButton), f.CaptureGroup, At(6, 58, 143, 22), "Set Left Up Corner");

  b.Check(C(ShowPassCheck), left, Top(16), "Show passability");

  b.Group(C(PassEditGroup), left, Top(132), "Set passability");
  b.Help(C(PassEditHelpButton), f.PassEditGroup);
  b.Check(C(PassSimilarCheck), f.PassEditGroup, At(6, 17, 143, 16), "Set similar");
  b.Check(C(PassCurrentCheck), f.PassEditGroup, At(6, 33, 143, 16), "Set current");
  // The four radio buttons share a parent, and Qt lets only one of such siblings be checked at a
  // time. The two check boxes above stay independent of them and of each other. No row asks for a
  // start state, so code that reads the choice must allow for none being set.
  b.Radio(C(PassLandRadio), f.PassEditGroup, At(6, 50, 143, 15), "Set Land pass");
  b.Radio(C(PassWaterRadio), f.PassEditGroup, At(6, 65, 143, 15), "Set Water pass");
  b.Radio(C(PassCoastRadio), f.PassEditGroup, At(6, 80, 143, 15), "Set Coast pass");
  b.Radio(C(PassBlockedRadio), f.PassEditGroup, At(6, 95, 143, 15), "Set Unpassable");
  b.Button(C(PassSaveButton), f.PassEditGroup, At(6, 110, 143, 20), "Update map file");

  b.Panel(C(ViewerPreviewPanel), left, Top(22));
  // The filling button is created before the help button docked to its right. This relies on the
  // dock layout giving a Client control what the edges leave, whatever the creation order.
  b.Button(C(ViewerPreviewButton), f.ViewerPreviewPanel, Client(), "prv");
  b.Button(C(ViewerPreviewHelpButton), f.ViewerPreviewPanel, Right(17), "?");

  b.PaintBox(C(ViewerBox), page, Client());
}

// Stacks the output options inside the scroll box, which must already exist. Without the two
// groups that start hidden, the initial heights add up to 205 + 14 + 69 + 84 + 51 + 52 + 53 + 159
// = 687 pixels, hence the scrolling container. A group's height is a fixed number here, so a row
// added to a group needs that number raised too.
void CreateOutputGroups(TMainForm& f, TControlFactory& b) {
  QScrollArea* box = f.CustomFormatBox;
  // The margins belong to the scrolled content's layout and not to the scroll area around it: 3
  // pixels free at the left and right, none above or below.
  DockLayoutOf(ContentOf(box))->setContentsMargins(3, 0, 3, 0);

  b.Group(C(AttachedFilesGroup), box, Top(113), "Attached files");
  // Hidden at once, as is the WRX group below, but created ahead of the other groups, so that when
  // shown it stands at the top of the stack.
  f.AttachedFilesGroup->hide();
  b.Help(C(AttachedFilesHelpButton), f.AttachedFilesGroup);
  // The buttons are placed by coordinates, not docked, so they depend on this height: 18 pixels
  // for the caption plus 72 for the list gives their y of 90. Changing one number means changing
  // the other. The WRX group works the same way with 18 + 57 = 75.
  b.ListBox(C(AttachedFilesList), f.AttachedFilesGroup, Top(72));
  b.Button(C(AttachExtractButton), f.AttachedFilesGroup, At(6, 90, 90, 20), "Extract");
  b.Button(C(AttachRemoveButton), f.AttachedFilesGroup, At(100, 90, 90, 20), "Remove");
  f.AttachRemoveButton->setEnabled(false);

  b.Group(C(WrxExtractGroup), box, Top(100), "WRX->KVO extraction");
  f.WrxExtractGroup->hide();
  b.ListBox(C(WrxMapList), f.WrxExtractGroup, Top(57));
  b.Button(C(WrxExtractButton), f.WrxExtractGroup, At(6, 75, 200, 21), "Extract selected map as K.V.O.");

  // The docked rows take 4 x 15 + 21 + 2 x 15 + 21 + 19 + 15 + 19 = 185 pixels; the other 20 of
  // the 205 are for the caption and the frame.
  b.Group(C(SpritesOutGroup), box, Top(205), "Process Sprites");
  b.Check(C(SpritesDatCheck), f.SpritesOutGroup, Top(15), "Save as Dat");
  b.Check(C(SpritesBmpCheck), f.SpritesOutGroup, Top(15), "Save as BMP");
  // The last argument is the start state. Among the output check boxes this is the only one
  // created checked, so a first conversion has one sprite format chosen.
  b.Check(C(SpritesPngCheck), f.SpritesOutGroup, Top(15), "Save as PNG", true);
  b.Check(C(SpritesGridCheck), f.SpritesOutGroup, Top(15), "Split sprites by grid");
  b.Panel(C(SpritesGridPanel), f.SpritesOutGroup, Top(21));
  // Room for the longest caption; a shorter one stands beside the edit.
  b.Label(C(SpritesGridWidthLabel), f.SpritesGridPanel, At(18, 4, 100, 13), "Width");
  f.SpritesGridWidthLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  b.Edit(C(SpritesGridWidthEdit), f.SpritesGridPanel, At(120, 1, 40, 19), "10");
  b.Label(C(SpritesGridUnitLabel), f.SpritesGridPanel, At(164, 4, 60, 13), "Sprites");
  b.Check(C(MapBmpCheck), f.SpritesOutGroup, Top(15), "Save as Single Bitmap");
  b.Check(C(MapPngCheck), f.SpritesOutGroup, Top(15), "Save as Single PNG");
  // The name row gets a panel of its own because other rows follow it in this group. In the groups
  // below the row comes last, so there it can fill the rest of the group directly.
  b.Panel(C(SpritesNamePanel), f.SpritesOutGroup, Top(21));
  FileNameRow(b, C(SpritesNameLabel), C(SpritesNameEdit), f.SpritesNamePanel, "Filename");
  b.Panel(C(MapPictureStepPanel), f.SpritesOutGroup, Top(19));
  b.Label(C(MapPictureStepLowLabel), f.MapPictureStepPanel, Left(69), "Size Min");
  // Range 1 to 64, starting at 60. The panel's two outer labels are docked to the sides and the
  // bar takes the width between them.
  b.Bar(C(MapPictureStepBar), f.MapPictureStepPanel, Client(), {1, 64, 60});
  b.Label(C(MapPictureStepHighLabel), f.MapPictureStepPanel, Right(30), "Max");
  b.Check(C(MapJpegCheck), f.SpritesOutGroup, Top(15), "Save as single Jpeg");
  b.Panel(C(MapJpegQualityPanel), f.SpritesOutGroup, Top(19));
  b.Label(C(MapJpegQualityLowLabel), f.MapJpegQualityPanel, Left(92), "Jpg Quality Min");
  // Range 10 to 100, starting at 75, so the quality can't be set below 10 with this bar.
  b.Bar(C(MapJpegQualityBar), f.MapJpegQualityPanel, Client(), {10, 100, 75});
  b.Label(C(MapJpegQualityHighLabel), f.MapJpegQualityPanel, Right(30), "Max");
  for (QLabel* l : {f.MapPictureStepHighLabel, f.MapJpegQualityHighLabel}) l->setAlignment(Qt::AlignCenter);

  // 14 pixels until the page is first shown.
  b.Group(C(HeaderOutGroup), box, Top(14), "Process Map Header");
  b.Check(C(HeaderDatCheck), f.HeaderOutGroup, Top(16), "Save as Dat");
  FileNameRow(b, C(HeaderNameLabel), C(HeaderNameEdit), f.HeaderOutGroup, "Filename");

  b.Group(C(CellsOutGroup), box, Top(69), "Process Map Data");
  b.Check(C(CellsDatCheck), f.CellsOutGroup, Top(16), "Save as Dat");
  b.Check(C(CellsTxtCheck), f.CellsOutGroup, Top(16), "Save as TXT");
  FileNameRow(b, C(CellsNameLabel), C(CellsNameEdit), f.CellsOutGroup, "Filename");
  f.CellsNameEdit->setText("E");  // replaced when a map is selected

  b.Group(C(MinimapOutGroup), box, Top(84), "Process Minimap");
  b.Check(C(MinimapDatCheck), f.MinimapOutGroup, Top(16), "Save as Dat");
  b.Check(C(MinimapBmpCheck), f.MinimapOutGroup, Top(16), "Save as BMP");
  b.Check(C(MinimapPngCheck), f.MinimapOutGroup, Top(16), "Save as PNG");
  FileNameRow(b, C(MinimapNameLabel), C(MinimapNameEdit), f.MinimapOutGroup, "Filename");

  b.Group(C(PassOutGroup), box, Top(51), "Process Passtable");
  b.Check(C(PassDatCheck), f.PassOutGroup, Top(16), "Save as Dat");
  FileNameRow(b, C(PassNameLabel), C(PassNameEdit), f.PassOutGroup, "Filename");

  b.Group(C(PaletteOutGroup), box, Top(52), "Палитра");
  b.Check(C(PalettePalCheck), f.PaletteOutGroup, Top(16), "Save as Pal (RGB)");
  FileNameRow(b, C(PaletteNameLabel), C(PaletteNameEdit), f.PaletteOutGroup, "Имя файла");

  b.Group(C(CfgOutGroup), box, Top(53), "VRD cfg file");
  b.Check(C(CfgCheck), f.CfgOutGroup, Top(16), "Generate");
  FileNameRow(b, C(CfgNameLabel), C(CfgNameEdit), f.CfgOutGroup, "Имя файла");

  b.Group(C(NameSuffixGroup), box, Top(159), "Map converter. Filename modifier.");
  b.Help(C(NameSuffixHelpButton), f.NameSuffixGroup);
  // One row of the table below. It holds pointers to members and not control pointers, because the
  // controls do not exist yet: f.*(r.Label) names the form's own member, into which the factory
  // can then store the new control. The names are written out by hand and have to match the
  // members, as the C macro cannot be used here.
  struct TSuffixRow {
    QLabel* TMainForm::*Label;
    const char* LabelName;
    const char* LabelText;
    QLineEdit* TMainForm::*Edit;
    const char* EditName;
    const char* Suffix;
  };
  // The order of the rows is the order on screen. The last field is the text each edit starts
  // with, a suffix that includes its leading dot.
  const TSuffixRow rows[] = {
      {&TMainForm::MinimapSuffixLabel, "MinimapSuffixLabel", "Minimap. <Map name>", &TMainForm::MinimapSuffixEdit,
       "MinimapSuffixEdit", ".minimap"},
      {&TMainForm::CellsSuffixLabel, "CellsSuffixLabel", "Map data. <Map name>", &TMainForm::CellsSuffixEdit,
       "CellsSuffixEdit", ".map"},
      {&TMainForm::SpritesSuffixLabel, "SpritesSuffixLabel", "Map tiles. <Map name>", &TMainForm::SpritesSuffixEdit,
       "SpritesSuffixEdit", ".sprites"},
      {&TMainForm::HeaderSuffixLabel, "HeaderSuffixLabel", "Header. <Map name>", &TMainForm::HeaderSuffixEdit,
       "HeaderSuffixEdit", ".header"},
      {&TMainForm::PassSuffixLabel, "PassSuffixLabel", "Passtable. <Map name>", &TMainForm::PassSuffixEdit,
       "PassSuffixEdit", ".passtable"},
      {&TMainForm::PaletteSuffixLabel, "PaletteSuffixLabel", "Palette (RGB). <Map name>.",
       &TMainForm::PaletteSuffixEdit, "PaletteSuffixEdit", ".palette"},
  };
  // Six rows at a step of 23 start at 18, 41, 64, 87, 110 and 133. The last edit ends at 133 + 19
  // = 152, inside the group's 159 pixels; a seventh row would start at 156 and needs a taller
  // group.
  int y = 18;
  for (const TSuffixRow& r : rows) {
    // A label is 13 pixels high and an edit 19, so the label goes 3 pixels lower to be centred on
    // its edit.
    b.Label(f.*(r.Label), r.LabelName, f.NameSuffixGroup, At(6, y + 3, 160, 13), r.LabelText);
    b.Edit(f.*(r.Edit), r.EditName, f.NameSuffixGroup, At(168, y, 64, 19), r.Suffix);
    y += 23;
  }
}

// Cuts the page into a folder strip over the full width, then from left to right the file list
// (135 pixels), the middle column (262) and the rest. The strip is docked first; docked after the
// columns it would lose its full width to them.
void CreateConverterPage(TMainForm& f, TControlFactory& b) {
  QWidget* page = f.ConverterPage;
  // Top: the folder.
  b.Panel(C(MapDirPanel), page, Top(46));
  b.Label(C(MapDirLabel), f.MapDirPanel, Top(16), "Map directory");
  b.Button(C(MapDirBrowseButton), f.MapDirPanel, Right(113), "Browse...");
  b.Panel(C(MapDirPathPanel), f.MapDirPanel, Client());
  f.MapDirPathPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  // Left: the map files.
  b.Panel(C(ConvListPanel), page, Left(135));
  b.Panel(C(MapListHeadPanel), f.ConvListPanel, Top(17));
  b.Label(C(MapListLabel), f.MapListHeadPanel, At(2, 2, 110, 13), "Map files");
  b.Button(C(MapListHeadHelpButton), f.MapListHeadPanel, Right(17), "?");
  b.ListView(C(MapListView), f.ConvListPanel, Client(), false);

  // Middle: what to convert, the preview, the additionals.
  b.Panel(C(ConvMiddlePanel), page, Left(262));
  b.Group(C(ConvertGroup), f.ConvMiddlePanel, Top(100), "Convert");
  // Three 16-pixel check boxes at y 2, 18 and 34 end at 50, exactly the panel's height. The button
  // below takes what the 100-pixel group has left, so a further mode needs both heights raised.
  // The modes are check boxes, so Qt does not make them exclude one another.
  b.Panel(C(ConvertModePanel), f.ConvertGroup, Top(50));
  b.Check(C(ConvVrdCheck), f.ConvertModePanel, At(4, 2, 250, 16), "K.V.O. -> VRD карта");
  b.Check(C(ConvCustomCheck), f.ConvertModePanel, At(4, 18, 250, 16), "K.V.O. -> Custom format", true);
  b.Check(C(ConvWrxCustomCheck), f.ConvertModePanel, At(4, 34, 250, 16), "WRX -> Ручные настройки");
  b.Button(C(ConvertButton), f.ConvertGroup, Client(), "Convert map");
  b.Group(C(ConvPreviewGroup), f.ConvMiddlePanel, Top(249), "Preview");
  // The top margin is the caption's height, which keeps the picture from running over the caption.
  // The side margins of 8 leave at most 262 - 16 = 246 pixels of width for the preview.
  DockLayoutOf(f.ConvPreviewGroup)->setContentsMargins(8, kGroupCaptionHeight, 8, 8);
  b.PaintBox(C(ConvPreviewBox), f.ConvPreviewGroup, Client());
  b.Group(C(ConvExtraGroup), f.ConvMiddlePanel, Client(), "Additionals");
  b.Check(C(MoveMapsCheck), f.ConvExtraGroup, At(6, 18, 250, 16), "Move processed maps in SubDirectory");
  // The escape gives a single trailing backslash: the edit starts with a directory name that
  // already ends in a separator. Code joining it to a file name must expect that, and also a
  // user's text without one.
  b.Edit(C(MoveMapsDirEdit), f.ConvExtraGroup, At(6, 37, 150, 19), "KvoMaps\\");

  // Right: the WRX information and the custom format.
  b.Panel(C(ConvRightPanel), page, Client());
  // Created ahead of the custom format group so that it stands above it when shown. It is
  // read-only and starts hidden.
  b.RichEdit(C(WrxInfoBox), f.ConvRightPanel, Top(52));
  f.WrxInfoBox->setReadOnly(true);
  f.WrxInfoBox->hide();
  b.Group(C(CustomFormatGroup), f.ConvRightPanel, Client(), "Custom format");
  b.Help(C(CustomFormatHelpButton), f.CustomFormatGroup);
  b.ScrollBox(C(CustomFormatBox), f.CustomFormatGroup, Client());
  // Has to follow the row above, since it reads CustomFormatBox from the form and uses it as the
  // container for its groups.
  CreateOutputGroups(f, b);
}

// Places everything by coordinates in three columns that begin at x 6, 146 and 288; the widest
// rows end at 404. The lowest buttons end at 286 + 20 = 306, inside the full height of 311. The
// controls are created at their final places even though the group is folded at start-up, so
// unfolding only has to restore the height.
void CreateSpriteEditor(TMainForm& f, TControlFactory& b, QWidget* tools) {
  TGroupBox* g = ToolGroup(b, C(SpriteEditorGroup), tools, kSpriteEditorHeight,
                           "Color statistic in sprite. Sprite editor.", C(SpriteEditorToggleButton),
                           C(SpriteEditorHelpButton));
  // Left column: the sprite number, the colour statistics and the removals.
  b.Label(C(SpriteNumberLabel), g, At(6, 20, 46, 13), "Sprite #");
  b.Edit(C(SpriteNumberEdit), g, At(52, 17, 44, 19), "0");
  b.Button(C(SpriteCountButton), g, At(98, 16, 42, 21), "Calc");
  b.Button(C(TechDemoButton), g, At(6, 40, 134, 21), "TechnoDemo");
  b.ListView(C(SpriteColourList), g, At(6, 64, 134, 86), false);
  // The four removal buttons are 20 pixels high at a step of 21 (152, 173, 194, 215), which leaves
  // y 238 free for the save button created further down.
  b.Button(C(RemoveWaterButton), g, At(6, 152, 134, 20), "Remove water");
  b.Button(C(RemoveAnimationButton), g, At(6, 173, 134, 20), "Удалить анимацию");
  b.Button(C(RemoveLandButton), g, At(6, 194, 134, 20), "Remove land");
  b.Button(C(RemoveColourButton), g, At(6, 215, 134, 20), "Remove current color");
  // Middle column: the sprite, its files, the colour under the mouse.
  b.Label(C(SpriteSourceLabel), g, At(146, 18, 128, 13), "Current sprite");
  b.PaintBox(C(SpriteEditBox), g, At(146, 32, 128, 128));
  b.Button(C(SpriteBmpButton), g, At(146, 178, 66, 20), "Save to file");
  b.Button(C(SpritePcxButton), g, At(213, 178, 70, 20), "Pcx в файл");
  // Right column: the colour mix.
  b.Label(C(MixColoursLabel), g, At(288, 18, 116, 13), "Mixed Colors");
  b.PaintBox(C(MixPreviewBox), g, At(288, 32, 65, 65));
  b.Label(C(CurrentColourLabel), g, At(146, 203, 50, 13), "CurColor");
  b.Edit(C(ColourIndexEdit), g, At(198, 200, 76, 19), "EditBox20");
  b.Button(C(MixRandomizeButton), g, At(288, 100, 116, 21), "Randomize");
  b.Check(C(NoAnimateCheck), g, At(288, 123, 116, 16), "No Animate");
  // The class of what is added, then the adding buttons along the bottom.
  b.Group(C(SpriteClassGroup), g, At(146, 222, 258, 40), "");
  // There is no caption to keep clear of, so the top margin can be as thin as the others.
  DockLayoutOf(f.SpriteClassGroup)->setContentsMargins(2, 2, 2, 2);
  b.Radio(C(ClassWaterRadio), f.SpriteClassGroup, At(6, 4, 80, 16), "Water");
  b.Radio(C(ClassBeachRadio), f.SpriteClassGroup, At(88, 4, 80, 16), "Beach");
  b.Radio(C(ClassLandRadio), f.SpriteClassGroup, At(170, 4, 80, 16), "Land");
  b.Radio(C(ClassMountainRadio), f.SpriteClassGroup, At(6, 20, 80, 16), "Mount");
  f.ClassMountainRadio->setEnabled(false);
  b.Radio(C(ClassBlackBeachRadio), f.SpriteClassGroup, At(88, 20, 80, 16), "ЧБерег");
  b.Radio(C(ClassGreenBeachRadio), f.SpriteClassGroup, At(170, 20, 80, 16), "ЗБерег");
  // The four adding buttons form two rows of two: 6 to 204 and 206 to 404, at y 265 and 286.
  b.Button(C(SpriteToTilesetButton), g, At(6, 265, 198, 20), "Sprite to Tileset");
  b.Button(C(MixToTilesetButton), g, At(206, 265, 198, 20), "MixColors to Tileset");
  b.Button(C(ColourToTilesetButton), g, At(6, 286, 198, 20), "Color as new sprite");
  b.Button(C(ColourToLastButton), g, At(206, 286, 198, 20), "Add color to last sprite");
  b.Button(C(SaveTilesetButton), g, At(6, 238, 134, 22), "Save Tileset");
  b.Group(C(ColourReplaceGroup), g, At(288, 142, 116, 76), "Palette");
  b.Edit(C(ColourFromEdit), f.ColourReplaceGroup, At(6, 20, 40, 19), "0");
  b.Label(C(ColourReplaceArrowLabel), f.ColourReplaceGroup, At(49, 23, 18, 13), "->");
  b.Edit(C(ColourToEdit), f.ColourReplaceGroup, At(70, 20, 40, 19), "0");
  b.Button(C(ColourReplaceButton), f.ColourReplaceGroup, At(6, 46, 104, 22), "Change color");
  // In Qt a disabled parent disables its children, so this one call covers both edits and the
  // button, and enabling the group later brings them back together.
  f.ColourReplaceGroup->setEnabled(false);
  // Under the sprite, up to the palette group: room for a five-digit sprite count.
  b.Label(C(SpriteCursorLabel), g, At(146, 162, 140, 13), "Label17");
}

// The tool's controls sit in an inner group without a caption, whose coordinates the constants
// below use. It ends at 18 + 240 = 258 of the tool's 262 pixels.
void CreateSpriteGenerator(TMainForm& f, TControlFactory& b, QWidget* tools) {
  TGroupBox* g = ToolGroup(b, C(SpriteGenGroup), tools, kSpriteGenHeight, "Sprite Generator",
                           C(SpriteGenToggleButton), C(SpriteGenHelpButton));
  b.Group(C(MaketGroup), g, At(4, 18, 393, 240), "");
  TGroupBox* m = f.MaketGroup;
  DockLayoutOf(m)->setContentsMargins(2, 2, 2, 2);
  // The maket and its five layers in two rows of 97-pixel boxes, each under
  // its label; the result and the dominant class on the right.
  constexpr int kCol[] = {4, 105, 206}, kLabelY[] = {4, 120}, kBoxY[] = {18, 134}, kResultX = 312;
  b.Label(C(MaketLabel), m, At(kCol[0], kLabelY[0], 97, 13), "MAKET");
  b.PaintBox(C(MaketBox), m, At(kCol[0], kBoxY[0], 97, 97));
  // A table row of pointers to members, used like the rows of the suffix table: the factory stores
  // the new label and box through them into the form.
  struct TLayerRow {
    QLabel* TMainForm::*Label;
    const char* LabelName;
    TPaintBox* TMainForm::*Box;
    const char* BoxName;
    const char* Text;
  };
  const TLayerRow layers[] = {
      {&TMainForm::MaketLayer1Label, "MaketLayer1Label", &TMainForm::MaketLayer1Box, "MaketLayer1Box", "L1"},
      {&TMainForm::MaketLayer2Label, "MaketLayer2Label", &TMainForm::MaketLayer2Box, "MaketLayer2Box", "L2"},
      {&TMainForm::MaketLayer3Label, "MaketLayer3Label", &TMainForm::MaketLayer3Box, "MaketLayer3Box", "L3"},
      {&TMainForm::MaketLayer4Label, "MaketLayer4Label", &TMainForm::MaketLayer4Box, "MaketLayer4Box", "L4"},
      {&TMainForm::MaketLayer5Label, "MaketLayer5Label", &TMainForm::MaketLayer5Box, "MaketLayer5Box", "L5"},
  };
  // The bound 5 has to match the number of table rows. A sixth layer would get slot 6 and row 2,
  // past the end of the two-element kLabelY and kBoxY, so it needs new positions as well.
  for (int i = 0; i < 5; ++i) {
    // Slot 0 is taken by the maket itself, so layers start at slot 1, and three slots make a row.
    // For i = 1 the slot is 2: x 206, first row. For i = 2 it is 3: x 4, second row, right under
    // the maket.
    const int slot = i + 1, x = kCol[slot % 3], row = slot / 3;
    b.Label(f.*(layers[i].Label), layers[i].LabelName, m, At(x, kLabelY[row], 97, 13), layers[i].Text);
    b.PaintBox(f.*(layers[i].Box), layers[i].BoxName, m, At(x, kBoxY[row], 97, 97));
  }
  b.Label(C(MaketResultLabel), m, At(kResultX, kLabelY[0], 65, 13), "Result");
  b.PaintBox(C(MaketResultBox), m, At(kResultX, kBoxY[0], 65, 65));
  // The result box ends at 18 + 65 = 83; the text starts at 18 + 70 = 88, five pixels below. It
  // starts empty.
  b.Label(C(MaketInfoLabel), m, At(kResultX, kBoxY[0] + 70, 75, 13), "");
}

void CreatePaletteStatistics(TMainForm& f, TControlFactory& b, QWidget* tools) {
  TGroupBox* g = ToolGroup(b, C(PaletteStatGroup), tools, kPaletteStatHeight, "Map color palitre statistic",
                           C(PaletteStatToggleButton), C(PaletteStatHelpButton));
  b.Panel(C(PaletteStatPanel), g, Top(31));
  b.Button(C(PaletteCountButton), f.PaletteStatPanel, At(4, 4, 100, 23), "Calculate");
  b.Button(C(PaletteCheckButton), f.PaletteStatPanel, At(108, 4, 150, 23), "Check for optimization");
  b.Button(C(EqualColoursButton), f.PaletteStatPanel, At(262, 4, 100, 23), "EqCollBmps");
  b.ListView(C(PaletteStatList), g, Client(), true);
  // Gives the first column a blank caption. QTreeWidget's setHeaderLabels does not remove columns,
  // so it can't be used to reduce their number.
  f.PaletteStatList->setHeaderLabels({QString()});
}

// A 73-pixel panel with three rows of controls, at y 1, 25 and 51, over a scroll box that takes
// the remaining height. Both size edits start at 5, and each change of their text is reported to
// ControlClick by WireOtherPages.
void CreateObstacleEditor(TMainForm& f, TControlFactory& b, QWidget* tools) {
  TGroupBox* g = ToolGroup(b, C(ObstacleEditorGroup), tools, kObstacleEditorHeight, "Obtacle editor",
                           C(ObstacleEditorToggleButton), C(ObstacleEditorHelpButton));
  b.Panel(C(ObstacleEditorPanel), g, Top(73));
  TPanel* p = f.ObstacleEditorPanel;
  b.Label(C(ObstacleWidthLabel), p, At(4, 5, 34, 13), "Width");
  b.Edit(C(ObstacleWidthEdit), p, At(40, 2, 30, 19), "5");
  b.Label(C(ObstacleHeightLabel), p, At(76, 5, 36, 13), "Heigth");
  b.Edit(C(ObstacleHeightEdit), p, At(114, 2, 30, 19), "5");
  b.Button(C(ObstacleClearButton), p, At(150, 1, 90, 21), "Clear/Create");
  b.Button(C(ObstacleToTilesetButton), p, At(244, 1, 150, 21), "Save to curent tileset");
  b.Button(C(ObstacleUpButton), p, At(4, 25, 20, 21), "^");
  b.Button(C(ObstacleDownButton), p, At(26, 25, 20, 21), "v");
  b.Button(C(ObstacleLeftButton), p, At(48, 25, 20, 21), "<");
  b.Button(C(ObstacleRightButton), p, At(70, 25, 20, 21), ">");
  b.Button(C(ObstacleSaveTilesetButton), p, At(96, 25, 90, 21), "Save Tileset");
  b.Button(C(ObstacleBmpButton), p, At(190, 25, 90, 21), "SaveToFile");
  b.Button(C(ObstacleRemoveLandButton), p, At(284, 25, 90, 21), "Remove Land");
  f.ObstacleRemoveLandButton->hide();
  b.Check(C(ObstacleShowPassCheck), p, At(4, 51, 117, 17), "Show passability");
  b.Check(C(ObstacleBlockedCheck), p, At(122, 51, 130, 17), "Set \"non passable\"");
  b.Check(C(ObstacleLandPassCheck), p, At(254, 51, 152, 17), "Set \"passable as land\"");
  b.ScrollBox(C(ObstacleEditScroll), g, Client());
  // The box is placed inside the scroll area at a size of its own instead of filling it, so it can
  // be larger than the visible part and be scrolled.
  b.PaintBox(C(ObstacleEditBox), f.ObstacleEditScroll, At(0, 0, 281, 193));
}

void CreatePictureLoading(TMainForm& f, TControlFactory& b, QWidget* tools) {
  TGroupBox* g = ToolGroup(b, C(PictureGroup), tools, kPictureHeight, "Picture loading", C(PictureToggleButton),
                           C(PictureHelpButton));
  b.Panel(C(PicturePanel), g, Top(65));
  TPanel* p = f.PicturePanel;
  b.Button(C(PictureOpenButton), p, At(4, 4, 60, 22), "Open");
  // The four radio buttons are siblings in the panel, so only one target can be picked at a time.
  // At a height of 15 each they end at 47 + 15 = 62 of the panel's 65 pixels.
  b.Radio(C(PickWaterRadio), p, At(70, 2, 210, 15), "Pick water to tileset");
  b.Radio(C(PickLandRadio), p, At(70, 17, 210, 15), "Pick land to tileset");
  b.Radio(C(PickObstacleRadio), p, At(70, 32, 210, 15), "Pick obtacle to obtacle editor");
  b.Radio(C(PickBeachRadio), p, At(70, 47, 210, 15), "Pick beach to sprite editor");
  b.Label(C(PictureObstacleLabel), p, At(286, 4, 110, 13), "Obtacle params");
  b.Edit(C(PictureObstacleWidthEdit), p, At(286, 20, 32, 19), "2");
  b.Label(C(PictureObstacleXLabel), p, At(322, 23, 10, 13), "x");
  b.Edit(C(PictureObstacleHeightEdit), p, At(334, 20, 32, 19), "2");
  b.PaintBox(C(PictureBox), g, Client());
}

void CreatePhotoMaps(TMainForm& f, TControlFactory& b, QWidget* tools) {
  TGroupBox* g = ToolGroup(b, C(PhotoMapGroup), tools, kPhotoMapHeight, "Fotomaps", C(PhotoMapToggleButton),
                           C(PhotoMapHelpButton));
  b.Button(C(PhotoLoadButton), g, At(6, 18, 110, 22), "Open");
  b.Button(C(PhotoOptimizeButton), g, At(6, 42, 110, 22), "Optimize map");
  b.Button(C(PhotoStopButton), g, At(6, 66, 110, 22), "Stop");
  // Starts disabled, since nothing is running yet that could be stopped.
  f.PhotoStopButton->setEnabled(false);
  // A group of its own makes the four reductions one exclusive choice. They end at 65 + 16 = 81 of
  // its 84 pixels.
  b.Group(C(DecreaseQualityGroup), g, At(6, 92, 110, 84), "Decrease quality");
  b.Radio(C(DecreaseNoneRadio), f.DecreaseQualityGroup, At(6, 17, 100, 16), "No decrease");
  b.Radio(C(Decrease2Radio), f.DecreaseQualityGroup, At(6, 33, 100, 16), "2x smooth");
  b.Radio(C(Decrease4Radio), f.DecreaseQualityGroup, At(6, 49, 100, 16), "4x smooth");
  b.Radio(C(Decrease8Radio), f.DecreaseQualityGroup, At(6, 65, 100, 16), "8x smooth");
  b.Memo(C(PhotoLogMemo), g, At(122, 20, 193, 153), "");
  // QWidget::font gives the font for reading only, so a copy is changed and set back. The size is
  // given in pixels, as is the memo's own place, so the text does not grow with the point size of
  // the default font.
  QFont small = f.PhotoLogMemo->font();
  small.setPixelSize(8);
  f.PhotoLogMemo->setFont(small);
}

void CreateTilesetManager(TMainForm& f, TControlFactory& b, QWidget* tools) {
  TGroupBox* g = ToolGroup(b, C(TilesetManagerGroup), tools, kTilesetManagerHeight, "Tileset manager",
                           C(TilesetManagerToggleButton), C(TilesetManagerHelpButton));
  // The controls below are placed by coordinates under this docked list: edits at y 142, buttons
  // at 166 and ending at 188 of the group's 199. A taller list would run into them.
  b.ListView(C(TilesetManagerList), g, Top(121), false);
  // A click in any column selects the whole row.
  f.TilesetManagerList->setSelectionBehavior(QAbstractItemView::SelectRows);
  b.Edit(C(TilesetNameEdit), g, At(4, 142, 190, 20), "");
  b.Edit(C(TilesetFileEdit), g, At(198, 142, 160, 20), "");
  b.Button(C(TilesetSetButton), g, At(4, 166, 70, 22), "Set");
  b.Button(C(TilesetLoadButton), g, At(78, 166, 70, 22), "Load");
}

// A 231-pixel column at the left shows the current map's sprites above the tilesets, and the
// scroll box takes the rest for the tools. Both sprite boxes lie in scroll areas at their own
// size.
void CreateTilesetsPage(TMainForm& f, TControlFactory& b) {
  QWidget* page = f.TilesetsPage;
  b.Panel(C(TilesetLeftPanel), page, Left(231));
  b.Group(C(MapSpritesGroup), f.TilesetLeftPanel, Top(223), "Current map sprites.");
  b.Help(C(MapSpritesHelpButton), f.MapSpritesGroup);
  b.Check(C(ShowSpritesCheck), f.MapSpritesGroup, Top(16), "Show sprites");
  b.ScrollBox(C(MapSpritesScroll), f.MapSpritesGroup, Client());
  b.PaintBox(C(MapSpritesBox), f.MapSpritesScroll, At(0, 0, 196, 186));
  b.Group(C(TilesetsGroup), f.TilesetLeftPanel, Client(), "Tilesets");
  b.Help(C(TilesetsHelpButton), f.TilesetsGroup);
  b.ListView(C(TilesetList), f.TilesetsGroup, Top(97), false);
  b.ScrollBox(C(TilesetSpritesScroll), f.TilesetsGroup, Client());
  b.PaintBox(C(TilesetSpritesBox), f.TilesetSpritesScroll, At(0, 0, 196, 160));

  b.ScrollBox(C(TilesetToolsBox), page, Client());
  QWidget* tools = f.TilesetToolsBox;
  // The tools are docked to the top, so these calls set their order on screen. Unfolded together
  // they need 311 + 262 + 238 + 400 + 400 + 182 + 199 = 1992 pixels, which is why they start
  // folded and stand in a scroll box.
  CreateSpriteEditor(f, b, tools);
  CreateSpriteGenerator(f, b, tools);
  CreatePaletteStatistics(f, b, tools);
  CreateObstacleEditor(f, b, tools);
  CreatePictureLoading(f, b, tools);
  CreatePhotoMaps(f, b, tools);
  CreateTilesetManager(f, b, tools);
}

// Two groups at fixed places on the page. The comparison group is nested in the first one and fits
// with 6 pixels to spare on each side: 6 + 293 = 299 of 305 in width, 18 + 145 = 163 of 169 in
// height.
void CreateComparisonPage(TMainForm& f, TControlFactory& b) {
  QWidget* page = f.ComparisonPage;
  b.Group(C(CheatGroup), page, At(8, 16, 305, 169), "Cheat Detection");
  b.Help(C(CheatHelpButton), f.CheatGroup);
  b.Group(C(CompareGroup), f.CheatGroup, At(6, 18, 293, 145), "Compare resource tables");
  TGroupBox* c = f.CompareGroup;
  b.Help(C(CompareHelpButton), c);
  b.Label(C(CompareSave1Label), c, At(10, 21, 186, 13), "Save #1");
  b.Button(C(CompareBrowse1Button), c, At(200, 17, 83, 21), "Browse...");
  b.Label(C(CompareSave2Label), c, At(10, 44, 186, 13), "Save #2");
  b.Button(C(CompareBrowse2Button), c, At(200, 40, 83, 21), "Browse...");
  b.Memo(C(CompareResultMemo), c, At(10, 62, 273, 81), "Results");

  // Not in use: every control stays disabled.
  b.Group(C(ResourcesGroup), page, At(8, 200, 305, 169), "Add additional resources to map");
  TGroupBox* r = f.ResourcesGroup;
  b.Label(C(ResourcesStartLabel), r, At(10, 46, 200, 13), "Starting positions");
  b.Label(C(ResourcesSaveFileLabel), r, At(10, 23, 60, 13), "Save file");
  b.Button(C(ResourcesBrowseButton), r, At(74, 19, 83, 21), "Browse...");
  // A row of this table names a player's label and two coordinate edits by pointers to members,
  // which the loop below turns into the form's own members for the factory to fill.
  struct TPlayerRow {
    QLabel* TMainForm::*Label;
    const char* LabelName;
    QLineEdit* TMainForm::*X;
    const char* XName;
    QLineEdit* TMainForm::*Y;
    const char* YName;
    const char* Text;
  };
  const TPlayerRow players[] = {
      {&TMainForm::ResourcesPlayer1Label, "ResourcesPlayer1Label", &TMainForm::ResourcesPlayer1XEdit,
       "ResourcesPlayer1XEdit", &TMainForm::ResourcesPlayer1YEdit, "ResourcesPlayer1YEdit", "Player1"},
      {&TMainForm::ResourcesPlayer2Label, "ResourcesPlayer2Label", &TMainForm::ResourcesPlayer2XEdit,
       "ResourcesPlayer2XEdit", &TMainForm::ResourcesPlayer2YEdit, "ResourcesPlayer2YEdit", "Player2"},
      {&TMainForm::ResourcesPlayer3Label, "ResourcesPlayer3Label", &TMainForm::ResourcesPlayer3XEdit,
       "ResourcesPlayer3XEdit", &TMainForm::ResourcesPlayer3YEdit, "ResourcesPlayer3YEdit", "Player3"},
      {&TMainForm::ResourcesPlayer4Label, "ResourcesPlayer4Label", &TMainForm::ResourcesPlayer4XEdit,
       "ResourcesPlayer4XEdit", &TMainForm::ResourcesPlayer4YEdit, "ResourcesPlayer4YEdit", "Player4"},
  };
  // The rows start at 62, 86, 110 and 134, and the last edit ends at 153 of the group's 169
  // pixels.
  int y = 62;
  for (const TPlayerRow& p : players) {
    b.Label(f.*(p.Label), p.LabelName, r, At(10, y + 3, 50, 13), p.Text);
    b.Edit(f.*(p.X), p.XName, r, At(64, y, 40, 19), "");
    b.Edit(f.*(p.Y), p.YName, r, At(120, y, 40, 19), "");
    y += 24;
  }
  // Placed outside the loop, so it appears once: at 62 + 3 = 65 it lines up with the first
  // player's row, between the edits that end at 104 and start at 120.
  b.Label(C(ResourcesXLabel), r, At(108, 65, 10, 13), "x");
  r->setEnabled(false);
}

// A list view's popup menu, opened by the context-menu request (right button
// or menu key) at the pointer.
void AttachPopup(QTreeWidget* view, QMenu* menu) {
  // With either pointer null nothing is attached, so a menu must be created before the events are
  // wired or its list stays without one.
  if (!view || !menu) return;
  // With this policy Qt emits the signal below instead of calling the view's own context-menu
  // handler.
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  // The view is also the connection's context, so the connection ends with it. The menu is held as
  // a plain pointer and has to live at least as long as the view can send requests.
  QObject::connect(view, &QWidget::customContextMenuRequested, view, [view, menu](const QPoint& at) {
    // For scroll areas such as a tree view Qt reports the position relative to the viewport, not
    // the widget. Mapping it through the view would shift the menu by the header and the frame.
    // popup returns at once and does not wait for a choice.
    menu->popup(view->viewport()->mapToGlobal(at));
  });
}

// A list view whose row labels the user may edit (a click on the selected
// row or F2); an accepted edit reaches the handler, a cancelled one does not.
void MakeLabelsEditable(TMainForm& form, QTreeWidget* view, TClickHandler edited) {
  if (!view) return;
  // This replaces the whole set of triggers. Double click is not among them, so it does not open
  // the editor.
  view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  // A new QTreeWidgetItem is not editable by default. Setting the flag as rows arrive spares the
  // code that fills the list from doing it, but rows inserted before this call do not get it. The
  // signal comes after the insertion, so the items can already be looked up.
  QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, view,
                   [view](const QModelIndex& parent, int first, int last) {
                     // Only top-level rows become editable; a valid parent means that the new rows
                     // are children of another item.
                     if (parent.isValid()) return;
                     // Both ends are included: inserting one row at position 3 gives first = last
                     // = 3.
                     for (int row = first; row <= last; ++row)
                       if (QTreeWidgetItem* item = view->topLevelItem(row))
                         item->setFlags(item->flags() | Qt::ItemIsEditable);
                   });
  // The second lambda outlives this call, so it keeps a pointer to the form; capturing the
  // reference by value would mean copying the form.
  TMainForm* f = &form;
  // Qt's delegate writes an accepted text to the model before it sends closeEditor, so the handler
  // finds the new label in the view. The connection is to the delegate installed now: a delegate
  // set later would not report its edits here.
  QObject::connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, view,
                   [f, view, edited](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                     // Escape closes the editor with RevertModelCache and is left out. Any other
                     // ending counts as accepted, including one that leaves the text unchanged. An
                     // editor can also close while the window is being destroyed; the flag keeps
                     // the handler from running on a form that is partly gone.
                     if (hint != QAbstractItemDelegate::RevertModelCache && !f->Destroying) edited(*f, view);
                   });
}

// The click of a paint box: the left button released over it.
void BoxClick(TMainForm& form, QObject* sender, const TMouseArgs& args) {
  // The cast gives null when the sender is not a widget, and the click is then ignored.
  auto* box = qobject_cast<QWidget*>(sender);
  // Qt keeps sending mouse events to the widget that was pressed, even with the pointer outside
  // it, so the release has to be checked against the box. Dragging out before letting go thus
  // cancels the click, as with a button. In a box 281 wide, X = 280 counts and X = 281 does not.
  if (box && args.Button == Qt::LeftButton && box->rect().contains(args.X, args.Y)) ControlClick(form, sender);
}

// Runs the command on each key release in the sprite number edit, so typing a two-digit number
// runs it after each digit. The parameter list is that of an event handler; the sender is not
// needed.
void SpriteNumberKeyUp(TMainForm& form, QObject*) { DoCommand(form, "B3Click"); }

}  // namespace

// The four pages themselves must already exist in the form, since they are the outermost
// containers here. The functions do not use one another's controls, but the sequence decides the
// creation order.
void CreateOtherPages(TMainForm& f) {
  TControlFactory b = MakeControlFactory(f);
  CreateViewerPage(f, b);
  CreateConverterPage(f, b);
  CreateTilesetsPage(f, b);
  CreateComparisonPage(f, b);
}

// Connects the controls by reading their pointers from the form, so a control created after this
// call stays without events. A new control needs an entry here besides its creation row.
void WireOtherPages(TMainForm& f) {
  // Clicks that reach the shared handler, which acts or runs a command.
  for (QObject* c : std::initializer_list<QObject*>{
           // viewer
           f.ViewScaleHelpButton, f.ViewScale50Button, f.ViewScale100Button, f.CaptureHelpButton,
           f.CaptureCornerButton, f.ShowPassCheck, f.PassEditHelpButton, f.PassSaveButton, f.ViewerPreviewButton,
           f.ViewerPreviewHelpButton,
           // converter
           f.MapDirBrowseButton, f.MapDirPathPanel, f.MapListHeadHelpButton, f.MapListView, f.ConvVrdCheck,
           f.ConvertButton, f.CustomFormatHelpButton, f.AttachedFilesHelpButton, f.AttachExtractButton,
           f.WrxExtractButton, f.NameSuffixHelpButton,
           // tilesets
           f.MapSpritesHelpButton, f.ShowSpritesCheck, f.TilesetsHelpButton, f.TilesetList,
           f.SpriteEditorToggleButton, f.SpriteEditorHelpButton, f.SpriteCountButton, f.TechDemoButton,
           f.SpriteColourList, f.RemoveWaterButton, f.RemoveAnimationButton, f.RemoveLandButton,
           f.RemoveColourButton, f.SpriteBmpButton, f.SpritePcxButton, f.MixRandomizeButton,
           f.SpriteToTilesetButton, f.MixToTilesetButton, f.ColourToTilesetButton, f.ColourToLastButton,
           f.SaveTilesetButton, f.ColourReplaceButton, f.SpriteGenToggleButton, f.SpriteGenHelpButton,
           f.PaletteStatToggleButton, f.PaletteStatHelpButton, f.PaletteCountButton, f.EqualColoursButton,
           f.ObstacleEditorToggleButton, f.ObstacleEditorHelpButton, f.ObstacleClearButton,
           f.ObstacleToTilesetButton, f.ObstacleUpButton, f.ObstacleDownButton, f.ObstacleLeftButton,
           f.ObstacleRightButton, f.ObstacleSaveTilesetButton, f.ObstacleBmpButton, f.ObstacleRemoveLandButton,
           f.PictureToggleButton, f.PictureHelpButton, f.PictureOpenButton, f.PhotoMapToggleButton,
           f.PhotoMapHelpButton, f.PhotoLoadButton, f.PhotoOptimizeButton, f.PhotoStopButton,
           f.TilesetManagerToggleButton, f.TilesetManagerHelpButton, f.TilesetManagerList, f.TilesetSetButton,
           f.TilesetLoadButton,
           // comparison
           f.CheatHelpButton, f.CompareHelpButton, f.CompareBrowse1Button, f.CompareBrowse2Button,
           f.ResourcesBrowseButton})
    OnClick(f, c, ControlClick);
  // Has a handler of its own and is therefore not in the list above.
  OnClick(f, f.PaletteCheckButton, PaletteReport);
  // Each change of the text is reported, not just the finished number: replacing 5 by 12 can pass
  // through an empty text and 1, so the handler has to cope with values that are incomplete.
  OnTextChange(f, f.ObstacleWidthEdit, ControlClick);
  OnTextChange(f, f.ObstacleHeightEdit, ControlClick);
  OnKeyUp(f, f.SpriteNumberEdit, SpriteNumberKeyUp);
  OnScroll(f, f.ViewScaleBar, ScaleScroll);
  AttachPopup(f.MapListView, f.FilePopup);
  AttachPopup(f.TilesetList, f.TilesetPopup);
  // Should come before the tileset list is filled, because rows become editable only when inserted
  // after this call.
  MakeLabelsEditable(f, f.TilesetList, TilesetLabelEdited);

  // The paint boxes, each event to the handler its box uses.
  OnMouseDown(f, f.ViewerBox, PreviewMouseDown);
  OnMouseMove(f, f.ViewerBox, BoxMouse);
  if (f.ViewerBox) f.ViewerBox->setMouseTracking(true);  // moves without a button: the drag's start and the capture cell
  OnPaint(f, f.ViewerBox, PaintBoxes);
  OnPaint(f, f.ConvPreviewBox, PaintBoxes);
  OnMouseDown(f, f.MapSpritesBox, BoxMouse);
  OnPaint(f, f.MapSpritesBox, PaintBoxes);
  OnMouseDown(f, f.TilesetSpritesBox, BoxMouse);
  // A handler's name does not tell which event it serves; the pairing is chosen per box. Moves
  // over this box go to PreviewMouseUp, and further down ObstacleEditBox sends presses to
  // BoxDblClick and double clicks to PreviewMouseDown. Check the handler's branch for the box
  // before changing a pairing.
  OnMouseMove(f, f.TilesetSpritesBox, PreviewMouseUp);
  OnDoubleClick(f, f.TilesetSpritesBox, BoxDblClick);
  OnPaint(f, f.TilesetSpritesBox, PaintBoxes);
  OnMouseDown(f, f.SpriteEditBox, BoxMouse);
  OnMouseMove(f, f.SpriteEditBox, BoxMouse);
  if (f.SpriteEditBox) f.SpriteEditBox->setMouseTracking(true);  // the cell and colour under the mouse
  OnPaint(f, f.SpriteEditBox, PaintBoxes);
  OnPaint(f, f.MixPreviewBox, PaintBoxes);
  OnMouseDown(f, f.MaketBox, PreviewMouseDown);
  OnPaint(f, f.MaketBox, PaintBoxes);
  // These six boxes only display: they are painted but get no mouse events here, unlike the maket
  // box above, which also takes presses.
  for (TPaintBox* box : {f.MaketLayer1Box, f.MaketLayer2Box, f.MaketLayer3Box, f.MaketLayer4Box, f.MaketLayer5Box,
                         f.MaketResultBox})
    OnPaint(f, box, PaintBoxes);
  // Qt sends a double click as press, release, double click, release. The release handler
  // therefore runs twice for one double click, before and after the double-click handler, if the
  // pointer stays over the box.
  OnMouseUp(f, f.ObstacleEditBox, BoxClick);
  OnMouseDown(f, f.ObstacleEditBox, BoxDblClick);
  OnMouseMove(f, f.ObstacleEditBox, BoxMouse);
  if (f.ObstacleEditBox) f.ObstacleEditBox->setMouseTracking(true);  // the cell its clicks act on
  OnDoubleClick(f, f.ObstacleEditBox, PreviewMouseDown);
  OnPaint(f, f.ObstacleEditBox, PaintBoxes);
  // The pass frames follow the check box at once.
  if (f.ObstacleShowPassCheck && f.ObstacleEditBox)
    QObject::connect(f.ObstacleShowPassCheck, &QAbstractButton::toggled, f.ObstacleEditBox,
                     [box = f.ObstacleEditBox] { box->update(); });
  // Presses and moves go to different handlers for this box, so picking and following the mouse
  // are handled apart.
  OnMouseDown(f, f.PictureBox, BoxMouse);
  OnMouseMove(f, f.PictureBox, PreviewMouseDown);
  // Their handlers follow the mouse with no button held too.
  for (TPaintBox* box : {f.PictureBox, f.TilesetSpritesBox})
    if (box) box->setMouseTracking(true);
  OnPaint(f, f.PictureBox, PaintBoxes);
}
