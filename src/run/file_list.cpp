#include "run/file_list.h"

#include <iterator>
#include <set>

#include "base/console_helpers.h"
#include "base/messages.h"
#include "base/settings.h"
#include "platform/disk_interface.h"
#include "run/option_sources.h"
#include "text/line_reader.h"

InputFiles inputFiles;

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

namespace {

struct NameOrder {
    bool operator()(const FileEntry* a, const FileEntry* b) const {
        return compareNames(a->name, b->name) < 0;
    }
};

// What insertion needs to know of the list without walking it (a hundred
// thousand names made the walks take minutes): its last entry, and while
// every entry stands in name order, the entries in that order, equal names
// in list order. It describes the list whose head it recorded and is built
// afresh for any other.
struct ListIndex {
    const FileEntry* head = nullptr;
    FileEntry* last = nullptr;
    bool inOrder = true;
    std::multiset<FileEntry*, NameOrder> byName;
};

ListIndex listIndex;

void indexEntry(FileEntry* entry) {
    if (listIndex.inOrder && listIndex.last != nullptr && NameOrder{}(entry, listIndex.last)) {
        listIndex.inOrder = false;
        listIndex.byName.clear();
    }
    if (listIndex.inOrder) listIndex.byName.insert(listIndex.byName.end(), entry);
    listIndex.last = entry;
}

ListIndex& currentIndex() {
    bool stale = listIndex.head != inputFiles.first ||
                 (listIndex.last != nullptr && listIndex.last->next != nullptr);
    if (stale) {
        listIndex = ListIndex{};
        listIndex.head = inputFiles.first;
        for (FileEntry* e = inputFiles.first; e != nullptr; e = e->next)
            indexEntry(e);
    }
    return listIndex;
}

void appendEntry(FileEntry* entry) {
    ListIndex& index = currentIndex();
    if (index.last == nullptr) {
        inputFiles.first = entry;
        index.head = entry;
    } else {
        index.last->next = entry;
    }
    indexEntry(entry);
}

// In front of the first entry that compares greater or equal, so a name
// given twice puts the later entry in front of the earlier one.
void insertSorted(FileEntry* entry) {
    ListIndex& index = currentIndex();
    if (!index.inOrder) {
        FileEntry** link = &inputFiles.first;
        while (*link != nullptr && compareNames((*link)->name, entry->name) < 0)
            link = &(*link)->next;
        entry->next = *link;
        *link = entry;
        if (entry->next == nullptr) index.last = entry;
        index.head = inputFiles.first;
        return;
    }
    auto place = index.byName.lower_bound(entry);
    FileEntry** link =
        place == index.byName.begin() ? &inputFiles.first : &(*std::prev(place))->next;
    entry->next = *link;
    *link = entry;
    if (entry->next == nullptr) index.last = entry;
    index.head = inputFiles.first;
    index.byName.insert(place, entry);
}

} // namespace

void insertFileEntry(FileEntry* entry) {
    if (settings.sortMode == 0) {
        // currentFile marks the last entry while the list is built.
        appendEntry(entry);
        inputFiles.current = entry;
        return;
    }
    insertSorted(entry);
}

void expandFilePattern(const char* pattern) {
    // Like a name that matches nothing, the empty name is an input the
    // user wanted and does not get: the run ends with 1 (as cat does).
    if (pattern[0] == '\0') {
        notice("cannot open '': No such file or directory\n");
        reading.inputFailed = true;
        return;
    }
    std::vector<std::string> names = disk().findFiles(pattern);
    if (names.empty()) {
        notice("No match for %s.\n", shown(pattern).c_str());
        reading.inputFailed = true;
    }
    for (std::string& name : names) {
        FileEntry* entry = new FileEntry; // a failure ends the run (out of memory)
        entry->name = std::move(name);
        insertFileEntry(entry);
    }
}

bool listHoldsStandardInput() {
    for (const FileEntry* e = inputFiles.first; e != nullptr; e = e->next)
        if (e->isStandardInput) return true;
    return false;
}

void addStandardInputEntry() {
    if (listHoldsStandardInput()) {
        report("*** a second -: standard input can be read only once\n");
        exitWithUsageHint();
    }
    FileEntry* entry = new FileEntry;
    entry->name = "stdin";
    entry->isStandardInput = true;
    insertFileEntry(entry);
}

void freeFileList() {
    while (inputFiles.first != nullptr) {
        FileEntry* entry = inputFiles.first;
        inputFiles.first = entry->next;
        if (inputFiles.current == entry) inputFiles.current = nullptr;
        delete entry;
    }
    inputFiles.current = nullptr;
    listIndex = ListIndex{};
}
