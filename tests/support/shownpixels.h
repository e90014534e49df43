#pragma once
// What a window last put on screen, read back from its backing store (not a fresh rendering, which
// grab() would give): a region left out of a repaint keeps its old pixels here.
#include <QAbstractItemView>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace TestSupport {

// Lets the views catch up: a delayed layout takes one pass of the event loop, the repaint it asks for
// the next.
inline void settle()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// The viewport of `view` as its window last showed it; null when the window has no backing store.
inline QImage shownViewport(const QAbstractItemView* view)
{
    const QWidget* window = view->window();
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle || !handle->screen())
        return QImage();
    const QWidget* viewport = view->viewport();
    const QRect area(viewport->mapTo(window, QPoint(0, 0)), viewport->size());
    return handle->screen()->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height()).toImage();
}

// Pixels in the colour of a change mark's text (the delegate paints changed rows in red).
inline int markPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count += colour.red() >= 200 && colour.green() <= 80 && colour.blue() <= 80;
        }
    }
    return count;
}

} // namespace TestSupport
