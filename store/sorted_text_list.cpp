/*
 * Keeps m_items ordered by platform::compareText with no two equal entries: find binary-searches
 * for a text and yields either its index or the position where it would go, and add inserts there.
 * Order holds only while entries arrive through add; removeAt keeps it.
 */
#include "store/sorted_text_list.h"

#include "platform/collation.h"

namespace store {

bool SortedTextList::find(const QString& text, int& index) const {
    int low = 0;
    int high = int(m_items.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = platform::compareText(m_items.at(middle), text);
        if (order == 0) {
            index = middle;
            return true;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // On a miss, low is the insert position: for {"a","c"} and "b", low moves to 1 and high drops
    // to 0, so index is 1. An empty list skips the loop and gives 0.
    index = low;
    return false;
}

bool SortedTextList::add(const QString& text) {
    int index = 0;
    if (find(text, index))
        return false;
    m_items.insert(index, text);
    return true;
}

int SortedTextList::indexOf(const QString& text) const {
    int index = 0;
    return find(text, index) ? index : -1;
}

void SortedTextList::removeAt(int index) {
    m_items.removeAt(index);
}

}  // namespace store
