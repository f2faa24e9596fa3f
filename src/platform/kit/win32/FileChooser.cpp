// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/FileChooser.h"

#include <windows.h>

#include <commdlg.h>

#include <utility>

#include "platform/kit/Utf8.h"

namespace {

// Long paths: the dialog writes up to this many UTF-16 units.
constexpr DWORD LongestPath = 32768;

std::wstring Wide(const std::string& utf8) {
    const std::u16string wide = Utf8ToUtf16(utf8);
    return std::wstring(wide.begin(), wide.end());
}

// The dialog's filter: pairs of name and patterns ("*.wav;*.flac"), each
// ended by a NUL, the list by another.
std::wstring FilterText(const FileChooser::Filter& filter) {
    std::wstring patterns;
    for (const std::string& pattern : filter.patterns) {
        if (!patterns.empty()) patterns += L';';
        patterns += Wide(pattern);
    }
    std::wstring text = Wide(filter.name);
    text += L'\0';
    text += patterns;
    text += L'\0';
    text += L"All files";
    text += L'\0';
    text += L"*.*";
    text += L'\0';
    text += L'\0';
    return text;
}

}  // namespace

FileChooser::~FileChooser() { Cancel(); }

std::string FileChooser::Unavailable() { return {}; }

std::string FileChooser::Open(const std::string& title, const Filter& filter, std::uintptr_t ownerWindow) {
    picked.clear();
    failure.clear();
    const std::wstring filterText = FilterText(filter);
    const std::wstring titleText = Wide(title);
    std::wstring file(LongestPath, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = reinterpret_cast<HWND>(ownerWindow);
    dialog.lpstrFilter = filterText.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = LongestPath;
    dialog.lpstrTitle = titleText.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (GetOpenFileNameW(&dialog)) {
        picked = std::filesystem::path(std::wstring(file.c_str()));
        ready = Outcome::Picked;
        return {};
    }
    const DWORD error = CommDlgExtendedError();
    if (error == 0) {
        ready = Outcome::Cancelled;
        return {};
    }
    failure = "the file dialog failed (error " + std::to_string(error) + ")";
    ready = Outcome::Failed;
    return {};
}

FileChooser::Outcome FileChooser::Poll() { return Finish(std::exchange(ready, Outcome::Closed)); }

FileChooser::Outcome FileChooser::Finish(Outcome outcome) {
    ready = Outcome::Closed;
    return outcome;
}

// The dialog is modal: it is never open when anything else could end it.
void FileChooser::Cancel() { ready = Outcome::Closed; }
