#pragma once
// Calls back once, right after a widget's first paint event has been handled: the callback
// is queued from the paint event, so it runs when the painting (and the flush it brings
// to the window system) is done. For screenshots and start-up timings, which must not
// hook into the product.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QWidget* widget, std::function<void()> afterFirstPaint)
        : m_afterFirstPaint(std::move(afterFirstPaint))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, m_afterFirstPaint);
        }
        return false;
    }

private:
    std::function<void()> m_afterFirstPaint;
    bool m_seen = false;
};
