/*
 * Finds the positions of named rule conditions in a table's list without scanning it on each
 * lookup. For each table it keeps a snapshot of the list in slots, plus an exact and a case-folded
 * hash from name to position, filled when a lookup first needs them. The owner of the list reports
 * changes after making them, and the positions are then adjusted in place. A report that does not
 * fit the snapshot marks it invalid, and the next lookup rebuilds it from the list. Lookups also
 * check their hits against the list's objects.
 */
#include "leadruleconditionindex.h"

#include <algorithm>
#include <limits>

namespace KVX4RuleTable {

namespace {
constexpr int kLastPosition = std::numeric_limits<int>::max();
}

void LeadRuleConditionIndex::invalidate(const QString& table)
{
    auto it = mTables.find(table);
    // Just the flag changes; slots and hashes stay until entryFor rebuilds them, so repeated
    // invalidation costs little.
    if (it != mTables.end())
        it->valid = false;
}

void LeadRuleConditionIndex::invalidateAll()
{
    for (auto it = mTables.begin(); it != mTables.end(); ++it)
        it->valid = false;
}

// Names differing only in case get the same key: "Ab" and "AB" both give 97 * 31 + 98 = 3105.
// Different names can collide, as "a~" and "b_" do at 3133, so matches compares the names
// afterwards. Overflow wraps around, which is well defined for unsigned values.
uint LeadRuleConditionIndex::foldKey(const QString& name)
{
    // Folded character by character, without building the folded text.
    const QChar* chars = name.constData();
    const int size = name.size();
    uint hash = 0;
    for (int i = 0; i < size; ++i) {
        uint codePoint = chars[i].unicode();
        if (codePoint < 0x80) {
            if (codePoint >= 'A' && codePoint <= 'Z')
                codePoint += 'a' - 'A';
        } else {
            // A surrogate pair is one character and has to be folded as such; a lone surrogate
            // goes through as it is.
            if (QChar::isHighSurrogate(codePoint) && i + 1 < size && chars[i + 1].isLowSurrogate()) {
                codePoint = QChar::surrogateToUcs4(ushort(codePoint), chars[i + 1].unicode());
                ++i;
            }
            codePoint = QChar::toCaseFolded(codePoint);
        }
        hash = hash * 31 + codePoint;
    }
    return hash;
}

bool LeadRuleConditionIndex::Slot::holds(const std::shared_ptr<BrimelGenerics::LeadRuleCondition>& lrc) const
{
    // Same owner: the very object seen, even when the list has since dropped it and memory was reused.
    return !object.owner_before(lrc) && !lrc.owner_before(object);
}

LeadRuleConditionIndex::Slot
LeadRuleConditionIndex::slotFor(const std::shared_ptr<BrimelGenerics::LeadRuleCondition>& lrc)
{
    // A null entry still gets a slot, marked as not present, because slot numbers must equal list
    // positions. It never enters the hashes.
    Slot slot;
    if (lrc) {
        slot.object = lrc;
        slot.name = lrc->getName();
        slot.present = true;
    }
    return slot;
}

void LeadRuleConditionIndex::addPosition(TableEntry& entry, const Slot& slot, int position)
{
    if (!slot.present)
        return;
    // A hash not yet filled is left alone; fillHash builds it from the slots later, this one
    // included.
    if (entry.hasExact)
        entry.exact.insert(slot.name, position);
    if (entry.hasFolded)
        entry.folded.insert(foldKey(slot.name), position);
}

void LeadRuleConditionIndex::removePosition(TableEntry& entry, int position)
{
    // The key comes from the name stored in the slot, not from the condition's present name, so
    // this has to run before the slot is overwritten or removed.
    const Slot& slot = entry.entries.at(position);
    if (!slot.present)
        return;
    if (entry.hasExact)
        entry.exact.remove(slot.name, position);
    if (entry.hasFolded)
        entry.folded.remove(foldKey(slot.name), position);
}

// Moves the hashed positions from `from` to `to`, both included, and leaves the slots to the
// caller. It walks both hashes completely, so an update takes time in proportion to the table.
void LeadRuleConditionIndex::shiftPositions(TableEntry& entry, int from, int to, int by)
{
    const auto shift = [&](auto& hash) {
        for (auto it = hash.begin(); it != hash.end(); ++it) {
            if (it.value() >= from && it.value() <= to)
                it.value() += by;
        }
    };
    shift(entry.exact);
    shift(entry.folded);
}

void LeadRuleConditionIndex::rebuild(TableEntry& entry, const List& list)
{
    entry.entries.clear();
    entry.exact.clear();
    entry.folded.clear();
    // The hashes are emptied but not refilled, so a table searched in one case mode never pays for
    // the other.
    entry.hasExact = false;
    entry.hasFolded = false;
    entry.entries.reserve(list.size());
    for (int i = 0; i < list.size(); ++i)
        entry.entries.append(slotFor(list.at(i)));
    entry.valid = true;
}

void LeadRuleConditionIndex::fillHash(TableEntry& entry, Qt::CaseSensitivity cs)
{
    const int count = entry.entries.size();
    if (cs == Qt::CaseSensitive) {
        entry.exact.clear();
        entry.exact.reserve(count);
        for (int i = 0; i < count; ++i) {
            if (entry.entries.at(i).present)
                entry.exact.insert(entry.entries.at(i).name, i);
        }
        entry.hasExact = true;
    } else {
        entry.folded.clear();
        entry.folded.reserve(count);
        for (int i = 0; i < count; ++i) {
            if (entry.entries.at(i).present)
                entry.folded.insert(foldKey(entry.entries.at(i).name), i);
        }
        entry.hasFolded = true;
    }
}

LeadRuleConditionIndex::TableEntry& LeadRuleConditionIndex::entryFor(const QString& table, const List& list,
                                                                     Qt::CaseSensitivity cs)
{
    TableEntry& entry = mTables[table];
    // A differing size reveals an unreported insertion or removal. A change that keeps the size is
    // not noticed here.
    if (!entry.valid || entry.entries.size() != list.size())
        rebuild(entry, list);
    if (!(cs == Qt::CaseSensitive ? entry.hasExact : entry.hasFolded))
        fillHash(entry, cs);
    return entry;
}

LeadRuleConditionIndex::TableEntry* LeadRuleConditionIndex::validEntry(const QString& table)
{
    auto it = mTables.find(table);
    return it == mTables.end() || !it->valid ? nullptr : &*it;
}

void LeadRuleConditionIndex::inserted(const QString& table, const List& list, int position)
{
    TableEntry* entry = validEntry(table);
    // Without a valid snapshot there is nothing to adjust; the next lookup reads the list anyway.
    if (!entry)
        return;
    // The list must already contain the new entry, so it is one longer than the snapshot.
    if (position < 0 || position >= list.size() || entry->entries.size() + 1 != list.size()) {
        entry->valid = false;
        return;
    }
    // Shifting comes first, or the new position would be shifted along. Inserting at 2 among five
    // entries turns 2, 3, 4 into 3, 4, 5 and leaves 2 free.
    shiftPositions(*entry, position, kLastPosition, 1);
    entry->entries.insert(position, slotFor(list.at(position)));
    addPosition(*entry, entry->entries.at(position), position);
}

void LeadRuleConditionIndex::removed(const QString& table, const List& list, int position)
{
    TableEntry* entry = validEntry(table);
    if (!entry)
        return;
    if (position < 0 || position >= entry->entries.size() || entry->entries.size() != list.size() + 1) {
        entry->valid = false;
        return;
    }
    // The list has already lost the entry, but its slot still knows the name to unhash. Removing
    // position 1 of four then turns 2 and 3 into 1 and 2.
    removePosition(*entry, position);
    entry->entries.remove(position);
    shiftPositions(*entry, position + 1, kLastPosition, -1);
}

void LeadRuleConditionIndex::moved(const QString& table, const List& list, int from, int to)
{
    TableEntry* entry = validEntry(table);
    if (!entry)
        return;
    const int size = entry->entries.size();
    if (from < 0 || to < 0 || from >= size || to >= size || size != list.size()) {
        entry->valid = false;
        return;
    }
    if (from == to)
        return;
    // Copied, because the slot is needed again after the vector has been rearranged.
    const Slot slot = entry->entries.at(from);
    removePosition(*entry, from);
    // The rows between the two places close the gap: moving 1 to 3 turns 2 and 3 into 1 and 2, and
    // moving 3 to 1 turns 1 and 2 into 2 and 3. The moved row is out of the hashes meanwhile, so
    // its old position cannot be mixed up with a neighbour's new one.
    if (from < to)
        shiftPositions(*entry, from + 1, to, -1);
    else
        shiftPositions(*entry, to, from - 1, 1);
    entry->entries.move(from, to);
    addPosition(*entry, slot, to);
    // If the list has another object at the target, report and list disagree and the snapshot is
    // given up.
    if (!slot.holds(list.at(to)))
        entry->valid = false;
}

void LeadRuleConditionIndex::replaced(const QString& table, const List& list, int position)
{
    TableEntry* entry = validEntry(table);
    if (!entry)
        return;
    if (position < 0 || position >= entry->entries.size() || entry->entries.size() != list.size()) {
        entry->valid = false;
        return;
    }
    // Old name out, new slot in, new name hashed. This also serves a condition that stays the same
    // object but was renamed, since slotFor reads the name again.
    removePosition(*entry, position);
    entry->entries[position] = slotFor(list.at(position));
    addPosition(*entry, entry->entries.at(position), position);
}

// Exact lookups rely on the stored names, and a lookup without candidates has nothing to check
// against the list. Renames and exchanges that keep the list's size therefore have to be reported
// through replaced, moved or an invalidation.
QVector<int> LeadRuleConditionIndex::matches(const QString& table, const List& list, const QString& name,
                                             Qt::CaseSensitivity cs)
{
    const uint foldedKey = cs == Qt::CaseSensitive ? 0 : foldKey(name);
    // The first pass may meet a stale snapshot; the second then works on one just taken from the
    // list.
    for (int attempt = 0; attempt < 2; ++attempt) {
        TableEntry& entry = entryFor(table, list, cs);
        QVector<int> candidates;
        if (cs == Qt::CaseSensitive) {
            for (auto it = entry.exact.constFind(name); it != entry.exact.constEnd() && it.key() == name; ++it)
                candidates.append(it.value());
        } else {
            for (auto it = entry.folded.constFind(foldedKey); it != entry.folded.constEnd() && it.key() == foldedKey;
                 ++it)
                candidates.append(it.value());
        }
        QVector<int> positions;
        bool holds = true;
        for (int position : qAsConst(candidates)) {
            // One candidate with a different owner discredits the whole snapshot, so the positions
            // found so far are dropped too.
            if (position >= list.size() || !entry.entries.at(position).holds(list.at(position))) {
                holds = false;
                break;
            }
            // The folded key gathers candidates; the comparison decides.
            if (cs == Qt::CaseSensitive
                || QString::compare(list.at(position)->getName(), name, Qt::CaseInsensitive) == 0)
                positions.append(position);
        }
        if (!holds) {
            entry.valid = false;
            continue;
        }
        // Equal keys come out of the hash in no useful order; first and last depend on ascending
        // positions.
        std::sort(positions.begin(), positions.end());
        return positions;
    }
    return {};
}

int LeadRuleConditionIndex::first(const QString& table, const List& list, const QString& name,
                                  Qt::CaseSensitivity cs)
{
    const QVector<int> positions = matches(table, list, name, cs);
    return positions.isEmpty() ? -1 : positions.first();
}

int LeadRuleConditionIndex::last(const QString& table, const List& list, const QString& name,
                                 Qt::CaseSensitivity cs)
{
    const QVector<int> positions = matches(table, list, name, cs);
    return positions.isEmpty() ? -1 : positions.last();
}

QVector<int> LeadRuleConditionIndex::all(const QString& table, const List& list, const QString& name,
                                         Qt::CaseSensitivity cs)
{
    return matches(table, list, name, cs);
}

} // namespace KVX4RuleTable
