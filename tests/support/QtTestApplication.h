#pragma once
// For the window tests only (tests/<sub>/qt): one QApplication for every test
// of the executable, on Qt's offscreen platform. Include it in one file of
// the executable.
#include "support/TestApplication.h"

inline const auto* const kQtTestApplication = ::testing::AddGlobalTestEnvironment(new TTestApplication("offscreen"));
