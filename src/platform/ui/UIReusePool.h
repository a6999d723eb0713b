#pragma once
// Internal: the reuse pool of tables and grids: cell factories by identifier, parked cells,
// and the index-path bookkeeping of the cells in view.
#include "platform/ui/UIDefs.h"
#include <QHash>
#include <QList>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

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
    // Hidden cells wait for reuse; cells without an identifier are deleted. While a layout pass
    // has begun (beginPass), a cell with an identifier stays shown until endPass: a row that
    // takes it again in the same pass only moves it, where hiding and showing again would
    // re-run the show path of the cell and all its children.
    void park(Cell* cell)
    {
        if (m_inPass && !cell->reuseIdentifier().isEmpty())
            m_unhidden.append(cell);
        else
            cell->hide();
        cell->setHighlighted(false);
        cell->setSelected(false);
        if (cell->reuseIdentifier().isEmpty())
            cell->deleteLater();
        else
            m_parked[cell->reuseIdentifier()].append(cell);
    }
    void beginPass() { m_inPass = true; }
    // Hides the cells parked during the pass that no row took again (and any taken from the
    // pool but not given to a row).
    void endPass()
    {
        m_inPass = false;
        const QList<QPointer<Cell>> cells = std::exchange(m_unhidden, {});
        for (const QPointer<Cell>& cell : cells)
            if (cell && std::find(inView.cbegin(), inView.cend(), cell.data()) == inView.cend())
                cell->hide();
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
    bool m_inPass = false;
    QList<QPointer<Cell>> m_unhidden;   // parked during the pass, not hidden yet
};
