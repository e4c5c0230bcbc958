#pragma once

#include "Models/Location.h"

#include <QList>

#include <cstddef>
#include <iterator>

namespace corvane {

// The connectable places in their order, read from the list of shown places through their
// positions: the free tier puts its free places first without a second copy of every place. A value
// shares the model's lists, and stays as it was when the model makes others.
class ConnectableLocations {
public:
    ConnectableLocations() = default;
    // Every shown place, in its order.
    explicit ConnectableLocations(QList<Location> shown) : m_shown(std::move(shown)), m_all(true) {}
    // The shown places at `positions`, in that order.
    ConnectableLocations(QList<Location> shown, QList<qsizetype> positions)
        : m_shown(std::move(shown)), m_positions(std::move(positions)) {}

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Location;
        using difference_type = std::ptrdiff_t;
        using pointer = const Location*;
        using reference = const Location&;

        const_iterator() = default;
        const_iterator(const ConnectableLocations* places, qsizetype at) : m_places(places), m_at(at) {}
        reference operator*() const { return m_places->at(m_at); }
        pointer operator->() const { return &m_places->at(m_at); }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }

    private:
        const ConnectableLocations* m_places = nullptr;
        qsizetype m_at = 0;
    };

    qsizetype size() const { return m_all ? m_shown.size() : m_positions.size(); }
    bool isEmpty() const { return size() == 0; }
    const Location& at(qsizetype i) const { return m_all ? m_shown.at(i) : m_shown.at(m_positions.at(i)); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // The same lists as `other` holds: nothing changed since, without comparing a place.
    bool isSharedWith(const ConnectableLocations& other) const {
        return m_all == other.m_all && m_shown.isSharedWith(other.m_shown) &&
               m_positions.isSharedWith(other.m_positions);
    }
    QList<Location> toList() const { return m_all ? m_shown : QList<Location>(begin(), end()); }

private:
    QList<Location> m_shown;
    QList<qsizetype> m_positions;
    bool m_all = false;
};

} // namespace corvane
