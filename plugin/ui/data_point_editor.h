// The data point editors of the tachometer ("RPM:") and altimeter ("Altitude:") pages: the
// gauge's curve drawn over its zones or its sky, reshaped by dragging points up and down,
// through a context menu ("&Add", "&Edit", "Match &first", "Match &last", "&Delete") and the
// point box. Each is a button whose window text is the curve: "%d,%d" items of a position in
// per cent and a reading in thousandths of full scale, separated by ";", rewritten after
// every change.
#pragma once

#include <windows.h>

// The commands of the context menu, which the editor sends itself.
constexpr WPARAM kPointDeleteCommand = 10;
constexpr WPARAM kPointAddCommand = 11;
constexpr WPARAM kPointEditCommand = 12;
constexpr WPARAM kPointMatchFirstCommand = 13;
constexpr WPARAM kPointMatchLastCommand = 14;

// The plot is the client area less this margin on every side.
constexpr int kPlotMargin = 6;
// "&Add" is offered while the curve has fewer points than this.
constexpr int kMostPointsAdded = 23;

LRESULT CALLBACK TachometerPointsProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK AltimeterPointsProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam);
