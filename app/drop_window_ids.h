// The drop window's class and the numbers of its controls: what the window is built from, and
// what the Wine tests' helper finds it by.
#pragma once

// The main window's class, and the overview panel's.
#define WAVSLICE_DROP_WINDOW_CLASS L"wavslice-drop"
#define WAVSLICE_OVERVIEW_CLASS L"wavslice-overview"

// Enter starts (IDOK) and Esc cancels (IDCANCEL), as in a dialog.
enum DropControl : int {
    kStartButton = 1,   // IDOK: 「切り分ける」
    kCancelButton = 2,  // IDCANCEL: 「中止」
    kTakeList = 101,    // list view: name, description, pieces or result
    kLengthBox = 102,   // combo box with an edit: the length, with the usual choices
    kLengthHint = 103,  // static: what the length gives, or why it is not one
    kAddButton = 104,   // 「追加...」: the system's file dialog
    kOpenButton = 105,  // 「フォルダを開く」: the selected take's pieces folder in Explorer
    kTakeProgress = 106,  // progress bar of the take in hand
    kRunProgress = 107,   // progress bar of the whole run
    kStatusText = 108,    // static: the piece being written, the time left, the summary
    kOverview = 109,      // the selected take's waveform with its cut marks
    kLengthLabel = 110,   // static: 「長さ(&L):」
};
