#pragma once
#include <QSize>
#include <QString>
#include <QStringList>

class DemoWindow;

// The size every page is rendered at.
constexpr QSize ScreenshotSize(1400, 900);

// Renders every page of the window, in page order, to <dir>/NN-<name>.png (00-design.png ...). The
// folder is created when missing. False, with `error` naming the page or file, when a page renders
// blank or a file cannot be written; the pages before it are written.
bool renderPages(DemoWindow& window, const QString& dir, QStringList* written, QString* error);
// Runs the DPRS Test of the Components tab and renders the Results page showing it to
// <dir>/01-results-dprs.png. False, with `error`, when the run shows no results or the file cannot be written.
bool renderDprsResults(DemoWindow& window, const QString& dir, QStringList* written, QString* error);
