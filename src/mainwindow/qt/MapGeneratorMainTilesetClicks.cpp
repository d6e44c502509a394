// The direct blocks of the tileset manager and lists, the obstacle editor and
// the sprite and map tools, and the obstacle and tile-cache commands of
// DoCommand2.
// Not built yet: each body says so (NotBuiltYet), handlers of page-show,
// paint, mouse, scroll, key and timer events stay silent.
#include "mainwindow/qt/MapGeneratorMainCommands.h"

void CmdCacheStatistic(TMainForm& form) { NotBuiltYet(form, "CacheStatistic"); }
void CmdSaveTmpOb2BMP(TMainForm& form) { NotBuiltYet(form, "SaveTmpOb2BMP"); }
void CmdRemoveLandFTMPOb(TMainForm& form) { NotBuiltYet(form, "RemoveLandFTMPOb"); }
void CmdNewTmpObtacle(TMainForm& form) { NotBuiltYet(form, "NewTmpObtacle"); }
void CmdSaveTmpObtacle2Tileset(TMainForm& form) { NotBuiltYet(form, "SaveTmpObtacle2Tileset"); }
void TechDemoButtonClick(TMainForm& form) { NotBuiltYet(form, "TechDemoButton"); }
void SpriteBmpButtonClick(TMainForm& form) { NotBuiltYet(form, "SpriteBmpButton"); }
void SpritePcxButtonClick(TMainForm& form) { NotBuiltYet(form, "SpritePcxButton"); }
void PaletteCountButtonClick(TMainForm& form) { NotBuiltYet(form, "PaletteCountButton"); }
void SaveTilesetButtonClick(TMainForm& form) { NotBuiltYet(form, "SaveTilesetButton"); }
void TilesetSetButtonClick(TMainForm& form) { NotBuiltYet(form, "TilesetSetButton"); }
void TilesetLoadButtonClick(TMainForm& form) { NotBuiltYet(form, "TilesetLoadButton"); }
void TilesetManagerListClick(TMainForm& form) { NotBuiltYet(form, "TilesetManagerList"); }
void TilesetListClick(TMainForm& form) { NotBuiltYet(form, "TilesetList"); }
void ShowSpritesCheckClick(TMainForm& form) { NotBuiltYet(form, "ShowSpritesCheck"); }
void ObstacleWidthEditChange(TMainForm& form) { NotBuiltYet(form, "ObstacleWidthEdit"); }
void ObstacleHeightEditChange(TMainForm& form) { NotBuiltYet(form, "ObstacleHeightEdit"); }
void PassSaveButtonClick(TMainForm& form) { NotBuiltYet(form, "PassSaveButton"); }

void ObstacleArrowClick(TMainForm& form, int, int) { NotBuiltYet(form, "obstacle arrows"); }
