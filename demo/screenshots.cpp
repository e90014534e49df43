/*
 * Drives the demo window through its pages and saves what it draws as PNG files, checking each
 * picture before it is written. renderPages sizes and shows the window and creates the folder;
 * renderDprsResults does none of this, so it relies on an earlier renderPages call or on a caller
 * that has prepared both. Each written file is appended to the caller's list, which still holds
 * the earlier files after a failure.
 */
#include "screenshots.h"

#include "demowindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

namespace {

// A rendering with a single colour shows nothing.
bool isBlank(const QImage& image)
{
    // A null image has no pixel to compare with, so it counts as blank before pixel(0, 0) is read.
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

} // namespace

bool renderPages(DemoWindow& window, const QString& dir, QStringList* written, QString* error)
{
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir()) {
        *error = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(dir));
        return false;
    }
    window.resize(ScreenshotSize);
    window.show();
    for (int page = 0; page < DemoWindow::PageCount; ++page) {
        window.setCurrentPage(page);
        // No event loop runs between two pages, so the pending layout and paint work is delivered
        // here, before the grab.
        QApplication::processEvents();
        QApplication::sendPostedEvents();
        const QString file = QDir(dir).filePath(
            QStringLiteral("%1-%2.png").arg(page, 2, 10, QLatin1Char('0')).arg(DemoWindow::pageName(page)));
        const QImage image = window.grab().toImage();
        // The image size is in device pixels, so this check holds only at a display scale of 1 and
        // when the window accepts the requested size.
        if (window.currentPage() != page || isBlank(image) || image.size() != ScreenshotSize) {
            *error = QStringLiteral("page %1 (%2) did not render").arg(page).arg(DemoWindow::pageTitle(page));
            return false;
        }
        if (!image.save(file, "PNG")) {
            *error = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(file));
            return false;
        }
        *written << file;
    }
    return true;
}

bool renderDprsResults(DemoWindow& window, const QString& dir, QStringList* written, QString* error)
{
    window.setCurrentPage(DemoWindow::DprsPageIndex);
    window.runDprsTest();
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    const QImage image = window.grab().toImage();
    // The page was set to the DPRS page above, so finding the Results page here shows that the run
    // itself switched to it.
    if (window.currentPage() != DemoWindow::ResultsPageIndex || isBlank(image)) {
        *error = QStringLiteral("the Results page of the DPRS test did not render");
        return false;
    }
    const QString file = QDir(dir).filePath(QStringLiteral("01-results-dprs.png"));
    if (!image.save(file, "PNG")) {
        *error = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(file));
        return false;
    }
    *written << file;
    return true;
}
