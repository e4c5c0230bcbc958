#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

// A list a screen shows, whose rows keep their identity: given the list anew, it announces only
// what differs (rows removed, inserted, moved, changed), so that an item view keeps its selection,
// scroll and focus and repaints only the rows that changed. Items are told apart by their key;
// an item whose key stays but whose value differs is a changed row. A change in many places at
// once (a search narrowing thousands of rows) resets the list instead: a lazy view pays only for
// the rows it shows either way, and announcing each run would cost more than the view saves.
template <typename Item> class KeyedListModel : public QAbstractListModel {
public:
    using KeyOf = std::function<QString(const Item&)>;
    using TextOf = std::function<QString(const Item&)>;

    // `textOf` gives the row's text for assistive technology and the display role.
    explicit KeyedListModel(KeyOf keyOf, TextOf textOf = {}, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_keyOf(std::move(keyOf)), m_textOf(std::move(textOf)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_items.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        if ((role == Qt::DisplayRole || role == Qt::AccessibleTextRole) && m_textOf)
            return m_textOf(m_items.at(index.row()));
        return {};
    }

    const Item& at(int row) const { return m_items.at(row); }
    const std::vector<Item>& items() const { return m_items; }

    std::optional<int> rowOf(const QString& key) const {
        for (int row = 0; row < int(m_items.size()); ++row)
            if (m_keyOf(m_items.at(row)) == key)
                return row;
        return std::nullopt;
    }

    // Makes the rows `items`. Keys are unique within a list.
    void assign(QList<Item> items) {
        if (changesOnlyBetweenEnds(items))
            return;
        QHash<QString, int> wanted;
        wanted.reserve(items.size());
        for (int i = 0; i < items.size(); ++i)
            wanted.insert(m_keyOf(items.at(i)), i);
        const int kept = wantedEnd(wanted);
        if (runsOfChange(wanted, items, kept) + (kept < int(m_items.size())) > kMostRuns) {
            beginResetModel();
            m_items.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
            endResetModel();
            return;
        }
        removeTail(kept);
        removeUnwanted(wanted);
        reorderSurvivors(wanted);
        insertAndUpdate(std::move(items));
    }

private:
    static constexpr int kMostRuns = 32;

public:
    // The most items of a dropped tail freed in one turn of the event loop.
    static constexpr std::size_t kFreedPerTurn = 1000;

private:
    bool sameKey(const Item& listed, const Item& wanted) const { return m_keyOf(listed) == m_keyOf(wanted); }

    // The usual change of a long list leaves its ends in place: an item came at the top, a page
    // was appended, one went. Matched from both ends, such a list is one run that comes or goes,
    // found without hashing every key; false, having changed nothing, for any other change.
    bool changesOnlyBetweenEnds(const QList<Item>& items) {
        const int listed = int(m_items.size());
        const int wanted = int(items.size());
        int head = 0;
        while (head < listed && head < wanted && sameKey(m_items[head], items.at(head)))
            ++head;
        int tail = 0;
        while (tail < listed - head && tail < wanted - head &&
               sameKey(m_items[listed - 1 - tail], items.at(wanted - 1 - tail)))
            ++tail;
        if (head + tail != listed && head + tail != wanted)
            return false;
        if (listed > wanted) {
            beginRemoveRows({}, head, listed - tail - 1);
            m_items.erase(m_items.begin() + head, m_items.begin() + (listed - tail));
            endRemoveRows();
        }
        updateRows(items, 0, head);
        if (wanted > listed) {
            // Grown to fit: the list holds what came rather than room for as many again, and
            // moving its items costs little next to the announcement.
            m_items.reserve(std::size_t(wanted));
            beginInsertRows({}, head, wanted - tail - 1);
            m_items.insert(m_items.begin() + head, items.constBegin() + head,
                           items.constBegin() + (wanted - tail));
            endInsertRows();
        }
        updateRows(items, wanted - tail, wanted);
        return true;
    }

    // Rows [from, to) take the values of the same rows of `items`, announced a run at a time.
    void updateRows(const QList<Item>& items, int from, int to) {
        int changedFrom = -1;
        for (int row = from; row <= to; ++row) {
            if (row < to && !(m_items[row] == items.at(row))) {
                m_items[row] = items.at(row);
                if (changedFrom < 0)
                    changedFrom = row;
            } else if (changedFrom >= 0) {
                Q_EMIT dataChanged(index(changedFrom), index(row - 1));
                changedFrom = -1;
            }
        }
    }

    // How many runs of rows before `end` would go and come.
    int runsOfChange(const QHash<QString, int>& wanted, const QList<Item>& items, int end) const {
        int runs = 0;
        bool inRun = false;
        QSet<QString> present;
        present.reserve(end);
        for (int row = 0; row < end; ++row) {
            const QString key = m_keyOf(m_items[row]);
            present.insert(key);
            const bool goes = !wanted.contains(key);
            runs += goes && !inRun;
            inRun = goes;
        }
        inRun = false;
        for (const Item& item : items) {
            const bool comes = !present.contains(m_keyOf(item));
            runs += comes && !inRun;
            inRun = comes;
        }
        return runs;
    }

    // A long list given its first rows again with new ones among them (an inbox reloaded to its
    // first page) loses its whole tail: that is one run going, found looking up only what is
    // wanted, and the rows before it are all that is told apart. The row after the last wanted.
    int wantedEnd(const QHash<QString, int>& wanted) const {
        int end = int(m_items.size());
        while (end > 0 && !wanted.contains(m_keyOf(m_items[end - 1])))
            --end;
        return end;
    }

    void removeTail(int end) {
        const int listed = int(m_items.size());
        if (end == listed)
            return;
        beginRemoveRows({}, end, listed - 1);
        // The rows that stay move out of the list, which is freed from the next turn of the event
        // loop on: freeing thousands of items waits for the frame after the one that shows the
        // change, and goes a slice a turn, so that no turn frees them all.
        std::vector<Item> kept(std::make_move_iterator(m_items.begin()),
                               std::make_move_iterator(m_items.begin() + end));
        m_dropped.push_back(std::exchange(m_items, std::move(kept)));
        if (m_dropped.size() == 1)
            QTimer::singleShot(0, this, [this] { freeDropped(); });
        endRemoveRows();
    }

    void freeDropped() {
        std::vector<Item>& oldest = m_dropped.front();
        const std::size_t slice = std::min(oldest.size(), kFreedPerTurn);
        oldest.erase(oldest.end() - std::ptrdiff_t(slice), oldest.end());
        if (oldest.empty())
            m_dropped.erase(m_dropped.begin());
        if (!m_dropped.empty())
            QTimer::singleShot(0, this, [this] { freeDropped(); });
    }

    void removeUnwanted(const QHash<QString, int>& wanted) {
        // From the end, a run at a time, so the rows still to look at keep their numbers.
        int row = int(m_items.size()) - 1;
        while (row >= 0) {
            if (wanted.contains(m_keyOf(m_items.at(row)))) {
                --row;
                continue;
            }
            const int last = row;
            while (row > 0 && !wanted.contains(m_keyOf(m_items.at(row - 1))))
                --row;
            beginRemoveRows({}, row, last);
            m_items.erase(m_items.begin() + row, m_items.begin() + last + 1);
            endRemoveRows();
            --row;
        }
    }

    void reorderSurvivors(const QHash<QString, int>& wanted) {
        QList<int> target;
        target.reserve(qsizetype(m_items.size()));
        bool inOrder = true;
        for (const Item& item : m_items) {
            const int at = wanted.value(m_keyOf(item));
            inOrder = inOrder && (target.isEmpty() || target.last() < at);
            target.append(at);
        }
        if (inOrder)
            return;
        QList<int> order(qsizetype(m_items.size()));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return target.at(a) < target.at(b); });
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QList<int> newRowOf(qsizetype(m_items.size()));
        std::vector<Item> reordered;
        reordered.reserve(m_items.size());
        for (int newRow = 0; newRow < order.size(); ++newRow) {
            newRowOf[order.at(newRow)] = newRow;
            reordered.push_back(std::move(m_items[order.at(newRow)]));
        }
        m_items = std::move(reordered);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after.append(index.isValid() ? createIndex(newRowOf.at(index.row()), index.column()) : index);
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // The rows left are the wanted ones that were there, in the wanted order: what is new goes in
    // between, and what differs is announced changed, a run of rows at a time.
    void insertAndUpdate(QList<Item> items) {
        int row = 0;
        int changedFrom = -1;
        auto flushChanged = [&](int end) {
            if (changedFrom >= 0)
                Q_EMIT dataChanged(index(changedFrom), index(end - 1));
            changedFrom = -1;
        };
        for (int i = 0; i < items.size();) {
            if (row < int(m_items.size()) && m_keyOf(m_items.at(row)) == m_keyOf(items.at(i))) {
                if (!(m_items.at(row) == items.at(i))) {
                    m_items[row] = std::move(items[i]);
                    if (changedFrom < 0)
                        changedFrom = row;
                } else {
                    flushChanged(row);
                }
                ++row;
                ++i;
                continue;
            }
            flushChanged(row);
            // A run of new items up to the next row that stays.
            const bool atEnd = row >= int(m_items.size());
            const QString next = atEnd ? QString() : m_keyOf(m_items.at(row));
            int end = i;
            while (end < items.size() && (atEnd || m_keyOf(items.at(end)) != next))
                ++end;
            beginInsertRows({}, row, row + (end - i) - 1);
            m_items.insert(m_items.begin() + row, std::make_move_iterator(items.begin() + i),
                           std::make_move_iterator(items.begin() + end));
            endInsertRows();
            row += end - i;
            i = end;
        }
        flushChanged(row);
    }

    KeyOf m_keyOf;
    TextOf m_textOf;
    std::vector<Item> m_items;
    std::vector<std::vector<Item>> m_dropped;
};

} // namespace corvane
