#include "run/file_list.h"

#include "platform/dir_search.h"
#include "run/console_helpers.h"
#include "run/messages.h"
#include "run/settings.h"

int compareNames(const std::string& a, const std::string& b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int ca = lowerCase(static_cast<unsigned char>(a[i]));
        int cb = lowerCase(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    // A name that is a prefix of a longer one comes first.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

void insertFileEntry(FileEntry* entry) {
    if (settings.sortMode == 0) {
        // Append; currentFile marks the last entry while the list is built.
        FileEntry* last = settings.fileList;
        while (last != nullptr && last->next != nullptr) last = last->next;
        if (last == nullptr) {
            settings.fileList = entry;
        } else {
            last->next = entry;
        }
        settings.currentFile = entry;
        return;
    }
    // In front of the first entry that compares greater or equal, so a name
    // given twice puts the later entry in front of the earlier one.
    FileEntry** link = &settings.fileList;
    while (*link != nullptr && compareNames((*link)->name, entry->name) < 0) link = &(*link)->next;
    entry->next = *link;
    *link = entry;
}

void expandFilePattern(const char* pattern) {
    std::vector<std::string> names = findFiles(pattern);
    if (names.empty()) notice("No match for %s.\n", pattern);
    for (std::string& name : names) {
        FileEntry* entry = new FileEntry; // a failure ends the run (out of memory)
        entry->name = std::move(name);
        insertFileEntry(entry);
    }
}

void freeFileList() {
    while (settings.fileList != nullptr) {
        FileEntry* entry = settings.fileList;
        settings.fileList = entry->next;
        if (settings.currentFile == entry) settings.currentFile = nullptr;
        delete entry;
    }
    settings.currentFile = nullptr;
}
