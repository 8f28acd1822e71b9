#pragma once
// The parts a main window is made of, for the main window's own files and
// its test access.
#include "io/RecentFiles.h"
#include "model/valueMapping.h"
#include "platform/Forms.h"
#include "platform/Timer.h"
#include "platform/Tray.h"
#include "ui/AboutSplash.h"
#include "ui/ChartSession.h"
#include "ui/DesktopIntegration.h"
#include "ui/MainWindow.h"
#include "ui/PointerController.h"
#include "ui/PointerState.h"
#include "ui/PointsCommands.h"
#include "ui/RecentFilesMenu.h"
#include "ui/TracingCommands.h"
#include "ui/ViewPresenter.h"
#include "ui/WindowPlacement.h"
