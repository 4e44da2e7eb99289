// wavslice-drop.exe: the drop program's window, for people who never open a console. What is
// dropped on its icon or on the window is listed with what each take will give; a length
// typed or chosen, Start cuts on a thread of its own, which tells the window through the cut's
// faces; Cancel stops after removing the piece in hand. What the window shows is worked out
// in app/drop_window_list.cpp; this file only draws it and hands the clicks on.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/drop.h"
#include "app/drop_window_ids.h"
#include "app/drop_window_list.h"
#include "app/length.h"
#include "app/overview.h"
#include "platform/file.h"
#include "platform/stop.h"
#include "platform/utf16.h"
#include "text/messages.h"

// Windows hands pointers over as integers (LPARAM, LONG_PTR, a control's number as an HMENU):
// the casts back are its calling convention, not a choice.
// NOLINTBEGIN(performance-no-int-to-ptr)
namespace {

using Clock = std::chrono::steady_clock;

// What the two threads post to the window.
constexpr UINT kRunNews = WM_APP + 1;
constexpr UINT kRunOver = WM_APP + 2;
constexpr UINT kOverviewNews = WM_APP + 3;
constexpr UINT kOverviewOver = WM_APP + 4;
#ifndef WM_DPICHANGED
constexpr UINT WM_DPICHANGED = 0x02E0;
#endif

// Columns of an overview, drawn at any width, and what reading one may cost: every byte of a
// take of up to this budget, a stretch at each column's start of a longer one.
constexpr int kOverviewColumns = 1024;
constexpr std::uint64_t kOverviewBudget = 16u << 20;
constexpr int kProgressRange = 1000;
// News of the copy at most this often: a window redrawn faster only costs the cut.
constexpr auto kNewsEvery = std::chrono::milliseconds(100);

std::wstring wide(const std::string& text) {
    return wideFromUtf8(text.c_str());
}

// --- The cut's thread ------------------------------------------------------------------------
// What the cut has to tell, kept under `lock` until the window takes it.
struct RunNews {
    int take = -1;  // the list's index of the take in hand
    std::string piece;
    std::int64_t firstSecond = 0;
    std::int64_t endSecond = 0;
    std::uint64_t pieceFirst = 0;  // bytes of the take before the piece in hand
    std::uint64_t copied = 0;      // of the piece in hand
    std::uint64_t takeBytes = 0;
    std::uint64_t runDone = 0;  // bytes of the takes over
    std::vector<std::pair<int, DropOutcome>> over;
    bool posted = false;
};

struct Run {
    HWND window = nullptr;
    std::vector<DropJob> jobs;
    std::vector<int> indexes;  // each job's take in the list
    std::vector<std::uint64_t> bytes;
    std::int32_t seconds = 0;
    DropHeld held;
    std::uint32_t bytesPerSecond = 0;  // the take in hand's, the thread's own
    Clock::time_point posted;          // under the lock
    CRITICAL_SECTION lock;
    RunNews news;
};

// Under the run's lock. The window hears at most every kNewsEvery, but at once of a take
// over, and then of the next news, the next take's first piece: each redraw under way costs
// the cut its processor, and a take shows what it writes from its start.
void post(Run* run, bool atOnce = false) {
    const Clock::time_point now = Clock::now();
    if (run->news.posted || (!atOnce && now - run->posted < kNewsEvery)) {
        return;
    }
    run->posted = atOnce ? Clock::time_point() : now;
    run->news.posted = true;
    PostMessageW(run->window, kRunNews, 0, 0);
}

struct Locked {
    explicit Locked(CRITICAL_SECTION* l) : lock(l) { EnterCriticalSection(lock); }
    ~Locked() { LeaveCriticalSection(lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    CRITICAL_SECTION* lock;
};

Run* runOf(void* context) {
    return static_cast<Run*>(context);
}

void takeRead(void* context, const WavInfo& take) {
    runOf(context)->bytesPerSecond = take.bytesPerSecond;
}

void pieceBegun(void* context, const CutPiece& piece) {
    Run* run = runOf(context);
    const Locked locked(&run->lock);
    run->news.piece = piece.name;
    run->news.firstSecond = piece.firstSecond;
    run->news.endSecond = piece.endSecond;
    run->news.pieceFirst = static_cast<std::uint64_t>(piece.firstSecond) * run->bytesPerSecond;
    run->news.copied = 0;
    post(run);
}

void copied(void* context, std::uint64_t bytes) {
    Run* run = runOf(context);
    const Locked locked(&run->lock);
    run->news.copied = bytes;
    post(run);
}

void pieceDone(void* context, const CutPiece& piece) {
    Run* run = runOf(context);
    const Locked locked(&run->lock);
    run->news.copied = piece.bytes;
    post(run);
}

void takeBegun(void* context, int index, const DropJob&) {
    Run* run = runOf(context);
    const Locked locked(&run->lock);
    run->news.take = run->indexes[static_cast<std::size_t>(index)];
    run->news.takeBytes = run->bytes[static_cast<std::size_t>(index)];
    run->news.piece.clear();
    run->news.pieceFirst = 0;
    run->news.copied = 0;
    // Told with its first piece, or with its end where it has none.
}

void takeOver(void* context, int index, const DropOutcome& outcome) {
    Run* run = runOf(context);
    const Locked locked(&run->lock);
    run->news.over.emplace_back(run->indexes[static_cast<std::size_t>(index)], outcome);
    run->news.runDone += run->bytes[static_cast<std::size_t>(index)];
    run->news.pieceFirst = 0;
    run->news.copied = 0;
    post(run, true);
}

DWORD WINAPI cutAll(void* context) {
    Run* run = runOf(context);
    CutFace face;
    face.context = run;
    face.takeRead = takeRead;
    face.pieceBegun = pieceBegun;
    face.copied = copied;
    face.pieceDone = pieceDone;
    const DropEach each{run, takeBegun, takeOver};
    // Held, not named: it stays good whatever folder each cut enters.
    const HeldFolder startFolder = fileHoldFolder(".");
    dropCutEach(run->jobs, run->seconds, run->held, startFolder, dropCutTake, &face, each, false);
    PostMessageW(run->window, kRunOver, 0, 0);
    return 0;
}

// --- The overviews' thread -------------------------------------------------------------------
// A take whose overview is to be read: its row, its path and its header.
struct ToRead {
    int index = 0;
    std::string path;
    WavInfo info;
};

struct Reader {
    HWND window = nullptr;
    std::vector<ToRead> todo;
    std::atomic<bool> cancel{false};
    CRITICAL_SECTION lock;
    std::vector<std::pair<int, Overview>> done;
};

DWORD WINAPI readAll(void* context) {
    auto* reader = static_cast<Reader*>(context);
    for (const ToRead& take : reader->todo) {
        Overview overview;
        if (overviewRead(take.path, take.info, kOverviewColumns, kOverviewBudget, &reader->cancel,
                         &overview) != 0) {
            if (reader->cancel.load()) {
                break;
            }
            continue;
        }
        const Locked locked(&reader->lock);
        reader->done.emplace_back(take.index, std::move(overview));
        PostMessageW(reader->window, kOverviewNews, 0, 0);
    }
    PostMessageW(reader->window, kOverviewOver, 0, 0);
    return 0;
}

// --- The window ------------------------------------------------------------------------------
struct Window {
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    int lineHeight = 20;  // a line of the font, descenders included
    UINT dpi = 96;
    WindowList list;
    std::vector<Overview> overviews;  // one for each take, empty until read
    std::vector<bool> overviewAsked;
    LengthAnswer answer = LengthAnswer::Empty;
    std::int32_t seconds = 0;
    // The run in hand, and what it told last.
    Run* run = nullptr;
    HANDLE runThread = nullptr;
    RunNews shown;
    std::uint64_t runBytes = 0;
    Clock::time_point started;
    bool closeAfterRun = false;
    Reader* reader = nullptr;
    HANDLE readerThread = nullptr;
};

Window* windowOf(HWND hwnd) {
    return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

HWND control(const Window* w, int id) {
    return GetDlgItem(w->hwnd, id);
}

int scaled(const Window* w, int pixels) {
    return MulDiv(pixels, static_cast<int>(w->dpi), 96);
}

UINT dpiOf(HWND hwnd) {
    using GetDpi = UINT(WINAPI*)(HWND);
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    const auto getDpi =
        reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")));
    if (getDpi != nullptr) {
        const UINT dpi = getDpi(hwnd);
        if (dpi != 0) {
            return dpi;
        }
    }
    const HDC dc = GetDC(hwnd);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(hwnd, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

int CALLBACK fontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// A Japanese UI font at 9 points for this DPI: the first of Windows' own that is there, else
// the system's message font in the Japanese character set.
HFONT makeFont(UINT dpi) {
    LOGFONTW font{};
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != 0) {
        font = metrics.lfMessageFont;
    }
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfFaceName[0] = L'\0';
    const HDC dc = GetDC(nullptr);
    for (const std::wstring face : {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic"}) {
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
        bool found = false;
        EnumFontFamiliesExW(dc, &wanted, fontFound, reinterpret_cast<LPARAM>(&found), 0);
        if (found) {
            face.copy(font.lfFaceName, LF_FACESIZE - 1);
            font.lfFaceName[face.size()] = L'\0';
            break;
        }
    }
    ReleaseDC(nullptr, dc);
    constexpr int kPoints = 9;
    font.lfHeight = -MulDiv(kPoints, static_cast<int>(dpi), 72);
    font.lfWidth = 0;
    font.lfQuality = CLEARTYPE_QUALITY;
    return CreateFontIndirectW(&font);
}

void setText(const Window* w, int id, const std::string& text) {
    SetWindowTextW(control(w, id), wide(text).c_str());
}

std::string lengthText(const Window* w) {
    const HWND box = control(w, kLengthBox);
    const int length = GetWindowTextLengthW(box);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(box, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return utf8FromWide(text);
}

void setCell(const Window* w, int row, int column, const std::string& text) {
    std::wstring cell = wide(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = cell.data();
    SendMessageW(control(w, kTakeList), LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
}

// `done` of `whole` in `parts`.
int partOf(std::uint64_t done, std::uint64_t whole, int parts) {
    return whole == 0 ? 0
                      : static_cast<int>(std::min<std::uint64_t>(done, whole) *
                                         static_cast<std::uint64_t>(parts) / whole);
}

bool cutting(const Window* w) {
    return w->run != nullptr;
}

// The row of the take `index`: what it gives, or its progress, or its result.
void showRow(const Window* w, int index) {
    const WindowTake& take = w->list.takes[static_cast<std::size_t>(index)];
    const int percent = partOf(w->shown.pieceFirst + w->shown.copied, w->shown.takeBytes, 100);
    setCell(w, index, 1, windowAbout(take));
    setCell(w, index, 2, windowPieces(take, w->answer, w->seconds, cutting(w), percent));
}

void showRows(const Window* w) {
    for (std::size_t i = 0; i < w->list.takes.size(); ++i) {
        showRow(w, static_cast<int>(i));
    }
}

int selectedRow(const Window* w) {
    return static_cast<int>(SendMessageW(control(w, kTakeList), LVM_GETNEXTITEM,
                                         static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The take the picture shows: the one being cut, else the one selected, else the first.
int pictured(const Window* w) {
    if (cutting(w) && w->shown.take >= 0) {
        return w->shown.take;
    }
    const int selected = selectedRow(w);
    if (selected >= 0) {
        return selected;
    }
    return w->list.takes.empty() ? -1 : 0;
}

// Which controls take input in the state the list is in.
void showState(Window* w) {
    const bool busy = cutting(w);
    EnableWindow(control(w, kStartButton),
                 windowCanStart(w->list, w->answer) && !busy ? TRUE : FALSE);
    EnableWindow(control(w, kCancelButton),
                 busy && w->list.state != WindowState::Stopping ? TRUE : FALSE);
    EnableWindow(control(w, kLengthBox), busy ? FALSE : TRUE);
    EnableWindow(control(w, kAddButton), busy ? FALSE : TRUE);
    const int selected = selectedRow(w);
    const bool openable =
        selected >= 0 &&
        !w->list.takes[static_cast<std::size_t>(selected)].outcome.piecesFolder.empty();
    EnableWindow(control(w, kOpenButton), openable ? TRUE : FALSE);
    DragAcceptFiles(w->hwnd, busy ? FALSE : TRUE);
    if (!busy) {
        setText(w, kLengthHint, windowLengthHint(w->list, w->answer, w->seconds));
    }
    InvalidateRect(control(w, kOverview), nullptr, TRUE);
}

// --- Overviews -------------------------------------------------------------------------------
void readOverviews(Window* w) {
    if (w->readerThread != nullptr || cutting(w)) {
        return;
    }
    auto* reader = new Reader;
    reader->window = w->hwnd;
    for (std::size_t i = 0; i < w->list.takes.size(); ++i) {
        const WindowTake& take = w->list.takes[i];
        if (w->overviewAsked[i] || take.look.outcome.why != DropWhy::Cut) {
            continue;
        }
        w->overviewAsked[i] = true;
        reader->todo.push_back({static_cast<int>(i), take.path, take.look.info});
    }
    if (reader->todo.empty()) {
        delete reader;
        return;
    }
    InitializeCriticalSection(&reader->lock);
    w->reader = reader;
    w->readerThread = CreateThread(nullptr, 0, readAll, reader, 0, nullptr);
    if (w->readerThread == nullptr) {
        DeleteCriticalSection(&reader->lock);
        delete reader;
        w->reader = nullptr;
    }
}

void takeOverviews(Window* w) {
    if (w->reader == nullptr) {
        return;
    }
    std::vector<std::pair<int, Overview>> done;
    {
        const Locked locked(&w->reader->lock);
        done.swap(w->reader->done);
    }
    for (auto& [index, overview] : done) {
        w->overviews[static_cast<std::size_t>(index)] = std::move(overview);
        if (index == pictured(w)) {
            InvalidateRect(control(w, kOverview), nullptr, TRUE);
        }
    }
}

// Ends the overviews' thread: at once where `cancel`, which a cut asks so as to have the disk
// to itself; the takes it did not reach are read after the cut.
void endReader(Window* w, bool cancel) {
    if (w->readerThread == nullptr) {
        return;
    }
    if (cancel) {
        w->reader->cancel = true;
    }
    WaitForSingleObject(w->readerThread, INFINITE);
    CloseHandle(w->readerThread);
    w->readerThread = nullptr;
    takeOverviews(w);
    if (cancel) {
        for (const ToRead& take : w->reader->todo) {
            const auto index = static_cast<std::size_t>(take.index);
            if (w->overviews[index].low.empty()) {
                w->overviewAsked[index] = false;
            }
        }
    }
    DeleteCriticalSection(&w->reader->lock);
    delete w->reader;
    w->reader = nullptr;
}

// --- What the user does ----------------------------------------------------------------------
void addPaths(Window* w, const std::vector<std::string>& paths) {
    if (cutting(w) || paths.empty()) {
        return;
    }
    const std::size_t before = w->list.takes.size();
    windowAdd(&w->list, paths);
    const HWND list = control(w, kTakeList);
    for (std::size_t i = before; i < w->list.takes.size(); ++i) {
        std::wstring name = wide(w->list.takes[i].shown);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = name.data();
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // New rows, and those read anew.
    showRows(w);
    w->overviews.resize(w->list.takes.size());
    w->overviewAsked.resize(w->list.takes.size(), false);
    // The last run's summary gives way to the new takes.
    setText(w, kStatusText, w->list.takes.empty() ? textWindowDropHere() : std::string());
    if (before == 0 && !w->list.takes.empty()) {
        ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    showState(w);
    readOverviews(w);
}

void lengthChanged(Window* w, const std::string& text) {
    w->answer = dropReadLength(text, &w->seconds);
    showRows(w);
    showState(w);
}

void openFolder(Window* w) {
    const int selected = selectedRow(w);
    if (selected < 0) {
        return;
    }
    const std::string& folder =
        w->list.takes[static_cast<std::size_t>(selected)].outcome.piecesFolder;
    if (folder.empty()) {
        return;
    }
    const auto opened = reinterpret_cast<INT_PTR>(
        ShellExecuteW(w->hwnd, L"open", wide(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (opened <= 32) {
        MessageBoxW(w->hwnd, wide(textWindowNotOpened(folder.c_str())).c_str(),
                    wide(textWindowTitle(WAVSLICE_VERSION)).c_str(), MB_OK | MB_ICONWARNING);
    }
}

void start(Window* w) {
    if (cutting(w) || !windowCanStart(w->list, w->answer)) {
        return;
    }
    endReader(w, true);
    auto* run = new Run;
    run->window = w->hwnd;
    run->seconds = w->seconds;
    run->jobs = windowJobs(w->list, &run->indexes);
    // Held from now until each is cut: nothing replaces a take meanwhile, and no piece is one.
    // A file listed under two names keeps its first turn.
    run->held = dropHold(&run->jobs);
    std::vector<int> kept;
    w->runBytes = 0;
    for (const DropJob& job : run->jobs) {
        for (const int index : run->indexes) {
            const WindowTake& take = w->list.takes[static_cast<std::size_t>(index)];
            if (take.path == job.path) {
                kept.push_back(index);
                run->bytes.push_back(windowTakeBytes(take));
                w->runBytes += run->bytes.back();
                break;
            }
        }
    }
    run->indexes = kept;
    InitializeCriticalSection(&run->lock);
    stopForget();
    w->shown = RunNews();
    w->started = Clock::now();
    windowStarted(&w->list);
    w->run = run;
    w->runThread = CreateThread(nullptr, 0, cutAll, run, 0, nullptr);
    if (w->runThread == nullptr) {
        w->run = nullptr;
        DeleteCriticalSection(&run->lock);
        delete run;
        windowFinished(&w->list, true);
    }
    SendMessageW(control(w, kTakeProgress), PBM_SETPOS, 0, 0);
    SendMessageW(control(w, kRunProgress), PBM_SETPOS, 0, 0);
    setText(w, kStatusText, std::string());
    // Each take now waits its turn.
    showRows(w);
    showState(w);
    // Esc and the Cancel button are where the keyboard is.
    SetFocus(control(w, kCancelButton));
}

void cancel(Window* w) {
    if (!cutting(w) || w->list.state == WindowState::Stopping) {
        return;
    }
    stopAsk();
    windowStopping(&w->list);
    setText(w, kStatusText, textWindowStopping());
    showState(w);
}

void takeNews(Window* w) {
    if (w->run == nullptr) {
        return;
    }
    RunNews news;
    {
        const Locked locked(&w->run->lock);
        news = w->run->news;
        w->run->news.over.clear();
        w->run->news.posted = false;
    }
    for (const auto& [index, outcome] : news.over) {
        windowTakeOver(&w->list, index, outcome);
        showRow(w, index);
    }
    const int before = w->shown.take;
    w->shown = news;
    if (news.take >= 0 &&
        w->list.takes[static_cast<std::size_t>(news.take)].state == TakeState::Waiting) {
        windowTakeBegun(&w->list, news.take);
        ListView_EnsureVisible(control(w, kTakeList), news.take, FALSE);
    }
    if (news.take >= 0) {
        showRow(w, news.take);
    }
    const std::uint64_t takeDone = news.pieceFirst + news.copied;
    const std::uint64_t runDone = news.runDone + takeDone;
    SendMessageW(control(w, kTakeProgress), PBM_SETPOS,
                 static_cast<WPARAM>(partOf(takeDone, news.takeBytes, kProgressRange)), 0);
    SendMessageW(control(w, kRunProgress), PBM_SETPOS,
                 static_cast<WPARAM>(partOf(runDone, w->runBytes, kProgressRange)), 0);
    if (w->list.state == WindowState::Cutting && !news.piece.empty()) {
        const auto elapsed = std::chrono::duration<double>(Clock::now() - w->started);
        setText(w, kStatusText,
                textWindowWriting(news.piece.c_str(), news.firstSecond, news.endSecond,
                                  dropSecondsLeft(elapsed.count(), runDone, w->runBytes)));
    }
    if (before != news.take) {
        InvalidateRect(control(w, kOverview), nullptr, TRUE);
    } else {
        InvalidateRect(control(w, kOverview), nullptr, FALSE);
    }
}

void runOver(Window* w) {
    takeNews(w);
    WaitForSingleObject(w->runThread, INFINITE);
    CloseHandle(w->runThread);
    w->runThread = nullptr;
    const bool stopped = stopRequested() != Stop::None;
    stopForget();
    DeleteCriticalSection(&w->run->lock);
    delete w->run;
    w->run = nullptr;
    w->shown = RunNews();
    const std::string summary = windowFinished(&w->list, stopped);
    showRows(w);
    setText(w, kStatusText, summary);
    if (!stopped) {
        SendMessageW(control(w, kTakeProgress), PBM_SETPOS, kProgressRange, 0);
        SendMessageW(control(w, kRunProgress), PBM_SETPOS, kProgressRange, 0);
    }
    showState(w);
    if (w->closeAfterRun) {
        DestroyWindow(w->hwnd);
        return;
    }
    SetFocus(control(w, kTakeList));
    readOverviews(w);
}

void addWithDialog(Window* w) {
    std::vector<wchar_t> names(32768, L'\0');
    const std::wstring filter = wide(textWindowAddFilter());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = w->hwnd;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(names.size());
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (GetOpenFileNameW(&dialog) == 0) {
        return;
    }
    // One name: the full path. More: the folder, then each name, each ended by a zero.
    std::vector<std::wstring> parts;
    for (const wchar_t* at = names.data(); *at != L'\0'; at += parts.back().size() + 1) {
        parts.emplace_back(at);
    }
    std::vector<std::string> paths;
    if (parts.size() == 1) {
        paths.push_back(utf8FromWide(parts[0]));
    } else {
        for (std::size_t i = 1; i < parts.size(); ++i) {
            paths.push_back(utf8FromWide(parts[0] + L"\\" + parts[i]));
        }
    }
    addPaths(w, paths);
}

void dropped(Window* w, HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(length);
        paths.push_back(utf8FromWide(path));
    }
    DragFinish(drop);
    addPaths(w, paths);
}

// --- Layout ----------------------------------------------------------------------------------
void layout(Window* w) {
    RECT client;
    GetClientRect(w->hwnd, &client);
    const int width = client.right;
    const int height = client.bottom;
    const int m = scaled(w, 10);
    const int row = scaled(w, 26);
    const int bar = scaled(w, 14);
    const int gap = scaled(w, 4);
    const int text = w->lineHeight;
    const int picture = scaled(w, 110);
    const int inner = std::max(0, width - 2 * m);
    auto place = [w](int id, int x, int y, int cx, int cy) {
        SetWindowPos(GetDlgItem(w->hwnd, id), nullptr, x, y, std::max(0, cx), std::max(0, cy),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    int y = height - m - row;
    const int button = scaled(w, 110);
    place(kAddButton, m, y, button, row);
    place(kOpenButton, m + button + gap, y, scaled(w, 150), row);
    place(kCancelButton, width - m - button, y, button, row);
    place(kStartButton, width - m - 2 * button - gap, y, button, row);
    y -= m + text;
    place(kStatusText, m, y, inner, text);
    y -= gap + bar;
    place(kRunProgress, m, y, inner, bar);
    y -= gap + bar;
    place(kTakeProgress, m, y, inner, bar);
    // The length, and under it what the length gives: a line of its own, as long as the
    // window is wide.
    y -= m + text;
    place(kLengthHint, m, y, inner, text);
    y -= gap + row;
    const int label = scaled(w, 100);
    const int box = scaled(w, 140);
    place(kLengthLabel, m, y + scaled(w, 5), label, row);
    place(kLengthBox, m + label, y, box, scaled(w, 200));
    y -= m + picture;
    place(kOverview, m, y, inner, picture);
    place(kTakeList, m, m, inner, std::max(scaled(w, 60), y - 2 * m));
    // The columns share the list's width: the name, what it is, what it gives.
    const HWND list = control(w, kTakeList);
    const int columns = std::max(0, inner - GetSystemMetrics(SM_CXVSCROLL) - scaled(w, 4));
    ListView_SetColumnWidth(list, 0, columns * 26 / 100);
    ListView_SetColumnWidth(list, 1, columns * 50 / 100);
    ListView_SetColumnWidth(list, 2, columns - columns * 26 / 100 - columns * 50 / 100);
}

void setFonts(Window* w) {
    const HFONT old = w->font;
    w->font = makeFont(w->dpi);
    for (HWND child = GetWindow(w->hwnd, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(w->font), TRUE);
    }
    if (old != nullptr) {
        DeleteObject(old);
    }
    const HDC dc = GetDC(w->hwnd);
    const HGDIOBJ before = SelectObject(dc, w->font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, before);
    ReleaseDC(w->hwnd, dc);
    w->lineHeight = metrics.tmHeight + metrics.tmExternalLeading + scaled(w, 3);
}

HWND makeControl(Window* w, const wchar_t* kind, const std::string& text, DWORD style, int id,
                 DWORD extended = 0) {
    return CreateWindowExW(extended, kind, wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                           0, 0, w->hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

void makeControls(Window* w) {
    // In the order Tab goes: the list, the length, Start, Cancel, Add, Open.
    const HWND list = makeControl(w, WC_LISTVIEWW, "",
                                  WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                                  kTakeList, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    const std::string headings[] = {textWindowColumnName(), textWindowColumnAbout(),
                                    textWindowColumnPieces()};
    for (int i = 0; i < 3; ++i) {
        std::wstring heading = wide(headings[i]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_SUBITEM;
        column.pszText = heading.data();
        column.iSubItem = i;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&column));
    }
    makeControl(w, WAVSLICE_OVERVIEW_CLASS, "", 0, kOverview, WS_EX_CLIENTEDGE);
    // The label just before the box: its Alt+L goes to the box.
    makeControl(w, WC_STATICW, textWindowLengthLabel(), SS_LEFTNOWORDWRAP, kLengthLabel);
    const HWND box =
        makeControl(w, WC_COMBOBOXW, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, kLengthBox);
    for (int i = 0; i < textWindowChoices(); ++i) {
        SendMessageW(box, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(wide(textWindowChoice(i)).c_str()));
    }
    makeControl(w, WC_STATICW, "", SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS | SS_NOPREFIX, kLengthHint);
    makeControl(w, PROGRESS_CLASSW, "", 0, kTakeProgress);
    makeControl(w, PROGRESS_CLASSW, "", 0, kRunProgress);
    for (const int id : {kTakeProgress, kRunProgress}) {
        SendMessageW(control(w, id), PBM_SETRANGE32, 0, kProgressRange);
    }
    makeControl(w, WC_STATICW, textWindowDropHere(),
                SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS | SS_NOPREFIX, kStatusText);
    makeControl(w, WC_BUTTONW, textWindowStart(), WS_TABSTOP | BS_DEFPUSHBUTTON, kStartButton);
    makeControl(w, WC_BUTTONW, textWindowCancel(), WS_TABSTOP | BS_PUSHBUTTON, kCancelButton);
    makeControl(w, WC_BUTTONW, textWindowAdd(), WS_TABSTOP | BS_PUSHBUTTON, kAddButton);
    makeControl(w, WC_BUTTONW, textWindowOpen(), WS_TABSTOP | BS_PUSHBUTTON, kOpenButton);
}

// --- The picture of a take -------------------------------------------------------------------
void fill(HDC dc, const RECT& r, COLORREF color) {
    SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void drawOverview(const Window* w, HWND panel, HDC dc) {
    RECT r;
    GetClientRect(panel, &r);
    const int width = r.right;
    const int height = r.bottom;
    fill(dc, r, RGB(255, 255, 255));
    const HGDIOBJ oldFont = SelectObject(dc, w->font);
    SetBkMode(dc, TRANSPARENT);
    const int index = pictured(w);
    if (index < 0) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        const std::wstring hint = wide(textWindowDropHere());
        RECT t = r;
        DrawTextW(dc, hint.c_str(), -1, &t,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        return;
    }
    const WindowTake& take = w->list.takes[static_cast<std::size_t>(index)];
    const Overview& overview = w->overviews[static_cast<std::size_t>(index)];
    // A take that was not cut has no picture: its reason and remedy, whole, take its place.
    if (take.state == TakeState::NotCut) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        const std::wstring reason = wide(dropReason(take.outcome));
        RECT t = r;
        InflateRect(&t, -scaled(w, 10), -scaled(w, 8));
        DrawTextW(dc, reason.c_str(), -1, &t, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        return;
    }
    const int top = scaled(w, 16);
    const int mid = top + (height - top) / 2;
    const int half = std::max(1, (height - top) / 2 - scaled(w, 2));
    // What is cut already, shaded.
    int doneX = 0;
    if (take.state == TakeState::Cut) {
        doneX = width;
    } else if (take.state == TakeState::Cutting && w->shown.takeBytes > 0) {
        doneX =
            static_cast<int>(static_cast<std::uint64_t>(width) *
                             std::min(w->shown.pieceFirst + w->shown.copied, w->shown.takeBytes) /
                             w->shown.takeBytes);
    }
    if (doneX > 0) {
        fill(dc, RECT{0, top, doneX, height}, RGB(232, 245, 233));
    }
    const HPEN centre = CreatePen(PS_SOLID, 1, RGB(210, 210, 210));
    const HGDIOBJ oldPen = SelectObject(dc, centre);
    MoveToEx(dc, 0, mid, nullptr);
    LineTo(dc, width, mid);
    const int columns = static_cast<int>(overview.low.size());
    if (columns > 0) {
        const HPEN wave = CreatePen(PS_SOLID, 1, RGB(43, 108, 176));
        const HPEN waveDone = CreatePen(PS_SOLID, 1, RGB(46, 125, 50));
        for (int x = 0; x < width; ++x) {
            const int first = x * columns / width;
            const int end = std::max(first + 1, (x + 1) * columns / width);
            int low = 0;
            int high = 0;
            for (int c = first; c < end && c < columns; ++c) {
                low = std::min<int>(low, overview.low[static_cast<std::size_t>(c)]);
                high = std::max<int>(high, overview.high[static_cast<std::size_t>(c)]);
            }
            SelectObject(dc, x < doneX ? waveDone : wave);
            MoveToEx(dc, x, mid - high * half / 127, nullptr);
            LineTo(dc, x, mid - low * half / 127 + 1);
        }
        SelectObject(dc, centre);
        DeleteObject(wave);
        DeleteObject(waveDone);
    }
    // Where the cuts fall at the length typed, and each piece's number as its name has it.
    const std::uint64_t total = take.look.info.bytesPerSecond == 0
                                    ? 0
                                    : take.look.info.dataLength / take.look.info.bytesPerSecond;
    const std::int32_t seconds =
        cutting(w) ? w->run->seconds : (w->answer == LengthAnswer::Accepted ? w->seconds : 0);
    if (total > 0 && seconds > 0 && take.look.outcome.why == DropWhy::Cut) {
        const HPEN mark = CreatePen(PS_SOLID, std::max(1, scaled(w, 2) / 2), RGB(221, 107, 32));
        SelectObject(dc, mark);
        for (const int x : overviewCuts(total, seconds, width)) {
            MoveToEx(dc, x, 0, nullptr);
            LineTo(dc, x, height);
        }
        SetTextColor(dc, RGB(120, 60, 10));
        const auto pieces =
            static_cast<std::int32_t>((total - 1) / static_cast<std::uint64_t>(seconds) + 1);
        SIZE label;
        GetTextExtentPoint32W(dc, L"000", 3, &label);
        for (std::int32_t i = 0; i < pieces; ++i) {
            const auto [first, end] = overviewPiece(total, seconds, width, i);
            if (end - first < label.cx + scaled(w, 4)) {
                continue;
            }
            wchar_t number[16];
            wsprintfW(number, L"%03d", i);
            RECT t{first, 0, end, top};
            DrawTextW(dc, number, -1, &t, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        SelectObject(dc, centre);
        DeleteObject(mark);
    }
    SelectObject(dc, oldPen);
    DeleteObject(centre);
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK overviewProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(panel, &paint);
        // Drawn off screen first: a picture redrawn ten times a second must not flicker.
        RECT r;
        GetClientRect(panel, &r);
        const HDC memory = CreateCompatibleDC(dc);
        const HBITMAP bitmap =
            CreateCompatibleBitmap(dc, std::max<LONG>(1, r.right), std::max<LONG>(1, r.bottom));
        const HGDIOBJ old = SelectObject(memory, bitmap);
        const Window* w = windowOf(GetParent(panel));
        if (w != nullptr) {
            drawOverview(w, panel, memory);
        }
        BitBlt(dc, 0, 0, r.right, r.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EndPaint(panel, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        return 1;
    }
    return DefWindowProcW(panel, message, wParam, lParam);
}

// --- The window's messages -------------------------------------------------------------------
void command(Window* w, int id, int code) {
    switch (id) {
        case kStartButton:
            // Enter on a row of a take that is cut opens its folder; anywhere else it starts.
            if (GetFocus() == control(w, kTakeList) && !windowCanStart(w->list, w->answer)) {
                openFolder(w);
            } else {
                start(w);
            }
            return;
        case kCancelButton:
            cancel(w);
            return;
        case kAddButton:
            addWithDialog(w);
            return;
        case kOpenButton:
            openFolder(w);
            return;
        case kLengthBox:
            if (code == CBN_EDITCHANGE) {
                lengthChanged(w, lengthText(w));
            } else if (code == CBN_SELCHANGE) {
                const HWND box = control(w, kLengthBox);
                const auto chosen = static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0));
                if (chosen >= 0) {
                    lengthChanged(w, textWindowChoice(chosen));
                }
            }
            return;
        default:
            return;
    }
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            auto* created = static_cast<Window*>(create->lpCreateParams);
            created->hwnd = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
            break;
        }
        case WM_CREATE:
            w->dpi = dpiOf(hwnd);
            makeControls(w);
            setFonts(w);
            layout(w);
            showState(w);
            return 0;
        case WM_SIZE:
            layout(w);
            InvalidateRect(control(w, kOverview), nullptr, TRUE);
            return 0;
        case WM_GETMINMAXINFO: {
            if (w != nullptr) {
                auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
                limits->ptMinTrackSize = POINT{scaled(w, 560), scaled(w, 420)};
            }
            return 0;
        }
        case WM_DPICHANGED: {
            w->dpi = HIWORD(wParam);
            setFonts(w);
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            layout(w);
            return 0;
        }
        case WM_COMMAND:
            command(w, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            const auto* note = reinterpret_cast<const NMHDR*>(lParam);
            if (note->idFrom == static_cast<UINT_PTR>(kTakeList)) {
                if (note->code == LVN_ITEMCHANGED) {
                    showState(w);
                } else if (note->code == NM_DBLCLK) {
                    openFolder(w);
                }
            }
            return 0;
        }
        case WM_DROPFILES:
            dropped(w, reinterpret_cast<HDROP>(wParam));
            return 0;
        case kRunNews:
            takeNews(w);
            return 0;
        case kRunOver:
            runOver(w);
            return 0;
        case kOverviewNews:
            takeOverviews(w);
            return 0;
        case kOverviewOver:
            endReader(w, false);
            readOverviews(w);
            return 0;
        case WM_CLOSE:
            if (cutting(w)) {
                if (w->closeAfterRun ||
                    MessageBoxW(hwnd, wide(textWindowAskClose()).c_str(),
                                wide(textWindowTitle(WAVSLICE_VERSION)).c_str(),
                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
                    return 0;
                }
                // Closed once the piece in hand is removed; at once where the cut ended while
                // the question was asked.
                if (cutting(w)) {
                    w->closeAfterRun = true;
                    cancel(w);
                    return 0;
                }
            }
            DestroyWindow(hwnd);
            return 0;
        case WM_ENDSESSION:
            // Windows ends the program when this returns: the piece in hand goes first.
            if (wParam != 0 && cutting(w)) {
                stopAsk();
                WaitForSingleObject(w->runThread, INFINITE);
            }
            return 0;
        case WM_DESTROY:
            endReader(w, true);
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool registerClasses(HINSTANCE instance) {
    WNDCLASSEXW main{};
    main.cbSize = sizeof main;
    main.lpfnWndProc = windowProc;
    main.hInstance = instance;
    main.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    main.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    main.lpszClassName = WAVSLICE_DROP_WINDOW_CLASS;
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    panel.lpfnWndProc = overviewProc;
    panel.hInstance = instance;
    panel.hCursor = main.hCursor;
    panel.lpszClassName = WAVSLICE_OVERVIEW_CLASS;
    return RegisterClassExW(&main) != 0 && RegisterClassExW(&panel) != 0;
}

}  // namespace
// NOLINTEND(performance-no-int-to-ptr)

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nShowCmd) {
    const HINSTANCE instance = hInstance;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    if (!registerClasses(instance)) {
        return 1;
    }
    Window w;
    const std::wstring title = wide(textWindowTitle(WAVSLICE_VERSION));
    const HWND hwnd = CreateWindowExW(WS_EX_ACCEPTFILES, WAVSLICE_DROP_WINDOW_CLASS, title.c_str(),
                                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                      CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, &w);
    if (hwnd == nullptr) {
        return 1;
    }
    // Its size at the monitor's scale, known only once the window is on one.
    SetWindowPos(hwnd, nullptr, 0, 0, scaled(&w, 780), scaled(&w, 580),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, nShowCmd);
    UpdateWindow(hwnd);

    // What was dropped on the icon, or given by Explorer's "Open with".
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> paths;
    for (int i = 1; argv != nullptr && i < argc; ++i) {
        // The console program's options, which a shortcut made for it may still pass: the
        // window shows what it shows anyway.
        const std::wstring arg = argv[i];
        if (arg == L"--details" || arg == L"--wait-for-key") {
            continue;
        }
        paths.push_back(fileAbsolutePath(utf8FromWide(arg)));
    }
    LocalFree(argv);
    addPaths(&w, paths);
    // With takes listed, typing 10 and Enter cuts them.
    SetFocus(control(&w, paths.empty() ? kTakeList : kLengthBox));

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(hwnd, &message) == 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (w.font != nullptr) {
        DeleteObject(w.font);
    }
    return static_cast<int>(message.wParam);
}
