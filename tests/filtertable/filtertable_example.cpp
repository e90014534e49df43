// Example program of the filter-table widgets:
//   filtertable_example [--rows N] [--screenshot FILE.png]
// With --screenshot it filters, sorts and opens a filter box, writes the window to FILE.png and exits.
#include "filtertable_example_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Filter-table widgets example"));
    parser.addHelpOption();
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Number of rows."), QStringLiteral("N"),
                                        QStringLiteral("300"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"),
                                        QStringLiteral("Write a screenshot with an open filter box and exit."),
                                        QStringLiteral("file"));
    parser.addOption(rowsOption);
    parser.addOption(shotOption);
    // Handles --help and unknown options itself and ends the process for them, so the code below
    // sees only accepted options.
    parser.process(app);

    bool ok = false;
    const int rows = parser.value(rowsOption).toInt(&ok);
    // toInt gives 0 both for "0" and for text such as "12x"; only ok tells them apart, and 0 rows
    // is allowed.
    if (!ok || rows < 0 || rows > 1000000) {
        std::fprintf(stderr, "filtertable_example: --rows wants a number from 0 to 1000000\n");
        return 2;
    }

    FilterTableExampleWindow window(rows);
    window.show();
    if (!parser.isSet(shotOption))
        return app.exec();

    // Counts as failed until the image is saved, so an event loop that ends early also returns 1.
    int status = 1;
    const QString file = parser.value(shotOption);
    // Runs once the event loop has started. Capturing by reference works because main's locals
    // outlive app.exec() below.
    QTimer::singleShot(0, &window, [&] {
        SampleFilterView* view = window.view();
        view->filterChanged(FilterTableSample::Family, {"QFN", "QFP", "SOIC"});
        view->cycleSortColumn(FilterTableSample::Pins);
        view->setCurrentIndex(window.proxy()->index(2, FilterTableSample::Package));
        view->showFilterPopup(FilterTableSample::Package);
        // The pause lets the event loop show and paint the popup before it is grabbed.
        QTimer::singleShot(50, &window, [&] {
            // QImage::save picks the format from the file suffix, so an unknown suffix ends in the
            // error branch too.
            if (window.screenshot().save(file)) {
                std::printf("%s\n", qPrintable(file));
                status = 0;
            } else {
                std::fprintf(stderr, "filtertable_example: cannot write %s\n", qPrintable(file));
            }
            app.quit();
        });
    });
    app.exec();
    return status;
}
