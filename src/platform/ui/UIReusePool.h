#pragma once
// Internal: the reuse pool of tables and grids: cell factories by identifier, parked cells,
// and the index-path bookkeeping of the cells in view.
#include "platform/ui/UIDefs.h"
#include <QHash>
#include <QList>
#include <algorithm>
#include <functional>
#include <optional>

template <class Cell>
class UIReusePool {
public:
    void registerFactory(const QString& identifier, std::function<Cell*()> make)
    {
        m_factories[identifier] = std::move(make);
    }
    // A parked cell (prepared for reuse), else nullptr.
    Cell* takeParked(const QString& identifier)
    {
        auto it = m_parked.find(identifier);
        if (it == m_parked.end() || it->isEmpty())
            return nullptr;
        Cell* cell = it->takeLast();
        cell->prepareForReuse();
        return cell;
    }
    // A parked cell, else one from the registered factory, else nullptr.
    Cell* dequeue(const QString& identifier)
    {
        if (Cell* c = takeParked(identifier))
            return c;
        auto f = m_factories.find(identifier);
        return f == m_factories.end() ? nullptr : (*f)();
    }
    // Hidden cells wait for reuse; cells without an identifier are deleted.
    void park(Cell* cell)
    {
        cell->hide();
        cell->setHighlighted(false);
        cell->setSelected(false);
        if (cell->reuseIdentifier().isEmpty())
            cell->deleteLater();
        else
            m_parked[cell->reuseIdentifier()].append(cell);
    }
    int parkedCount() const
    {
        int n = 0;
        for (const auto& list : m_parked)
            n += int(list.size());
        return n;
    }

    // Cells in view by index path.
    QHash<NSIndexPath, Cell*> inView;
    QList<NSIndexPath> sortedPaths() const
    {
        QList<NSIndexPath> keys = inView.keys();
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    QList<Cell*> sortedCells() const
    {
        QList<Cell*> out;
        for (const NSIndexPath& ip : sortedPaths())
            out << inView.value(ip);
        return out;
    }
    std::optional<NSIndexPath> pathOf(const Cell* cell) const
    {
        for (auto it = inView.begin(); it != inView.end(); ++it)
            if (it.value() == cell)
                return it.key();
        return std::nullopt;
    }

private:
    QHash<QString, std::function<Cell*()>> m_factories;
    QHash<QString, QList<Cell*>> m_parked;
};
