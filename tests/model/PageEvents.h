#pragma once
// Mouse events with their buttons, sent straight to a shown page: Qt 5's QTest::mouseMove
// carries no buttons, and the offscreen platform delivers no move after a press.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace PageEvents {

inline void send(QWidget* w, QEvent::Type type, const QPoint& p, Qt::MouseButton button,
                 Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(p), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

inline void press(QWidget* w, const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonPress, p, button, button);
}

inline void moveTo(QWidget* w, const QPoint& p, Qt::MouseButtons held = Qt::LeftButton)
{
    send(w, QEvent::MouseMove, p, Qt::NoButton, held);
}

inline void release(QWidget* w, const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
}

inline void drag(QWidget* w, const QPoint& from, const QPoint& to)
{
    press(w, from);
    moveTo(w, to);
    release(w, to);
}

// As the toolkit sends a double click: press, release, double click, release.
inline void doubleClick(QWidget* w, const QPoint& p)
{
    press(w, p);
    release(w, p);
    send(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    release(w, p);
}

} // namespace PageEvents
