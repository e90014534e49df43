// kvx4-demo: the rule-table editors in a host window, on the bundled sample data or another data root.
#include "demooptions.h"
#include "demostyle.h"
#include "demowindow.h"
#include "sampledata.h"
#include "screenshots.h"

#include <gen_gui.h>
#include <singletone_manager.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Runs the demo in one of three ways: it prints help or version, renders the pages to image files,
// or opens the window and enters the event loop. Choices that affect the display are read from the
// raw arguments before QApplication exists, and the full parse follows. The data root is settled
// next, because the window is built on the service that reads it. Failures go through fail, which
// writes to stderr and returns the exit code, 2 unless the caller passes another.
int fail(const QString& message, int code = 2)
{
    std::fprintf(stderr, "kvx4-demo: %s\n", qPrintable(message));
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version answer without a display.
    if (DemoOptions::wantsInformationOnly(argc, argv)) {
        // A core application loads no display plugin, and arguments() needs an application object
        // to exist.
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName("kvx4-demo");
        QCoreApplication::setApplicationVersion(KVX4_DEMO_VERSION);
        DemoOptions options;
        QString error;
        if (!options.parse(QCoreApplication::arguments(), &error))
            return fail(error + "\n" + DemoOptions::helpText());
        if (options.help)
            std::fputs(qPrintable(DemoOptions::helpText()), stdout);
        else
            std::printf("kvx4-demo %s\n", KVX4_DEMO_VERSION);
        return 0;
    }
    const bool screenshots = DemoOptions::wantsScreenshots(argc, argv);
    if (screenshots) {
        // Pages are rendered without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#ifdef Q_OS_LINUX
    else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
             && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // QApplication would end the process itself if no display could be opened, so the message
        // has to come before it.
        return fail("no display found; to render every page without one, run: kvx4-demo --screenshot DIR");
    }
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName("kvx4-demo");
    QApplication::setApplicationVersion(KVX4_DEMO_VERSION);
    QApplication::setWindowIcon(QIcon(":/Resources/Resources/kvx4-demo.png"));

    DemoOptions options;
    QString error;
    if (!options.parse(QApplication::arguments(), &error))
        return fail(error + "\n" + DemoOptions::helpText());
    if (options.help) {
        std::fputs(qPrintable(DemoOptions::helpText()), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("kvx4-demo %s\n", KVX4_DEMO_VERSION);
        return 0;
    }

    KVX4DataDef::SingleToneManager* service = KVX4DataDef::SingleToneManager::GetInstance();
    // Without a root of the user's choosing the demo works on a copy: the bundled tree is never written.
    if (options.resetData && !qEnvironmentVariableIsEmpty("KVX4_DATA_DIR"))
        return fail(QStringLiteral("--reset-data renews the working copy; KVX4_DATA_DIR opens a root in place"));
    QString workingCopy;
    // Read before setDataRoot changes the answer; it is the source of the working copy now and of
    // a later reset.
    const QString bundled = service->getDataRoot();
    // If the user names a root by option or environment, workingCopy stays empty and the window's
    // reset action is off.
    if (options.dataDir.isEmpty() && qEnvironmentVariableIsEmpty("KVX4_DATA_DIR")) {
        workingCopy = SampleData::workingCopyPath();
        if (!SampleData::ensureWorkingCopy(bundled, workingCopy, options.resetData, &error))
            return fail(error);
        // From here the copy is opened by the same code as a folder the user named.
        options.dataDir = workingCopy;
    }
    if (!options.dataDir.isEmpty()) {
        const QString root = QFileInfo(options.dataDir).absoluteFilePath();
        if (!QFileInfo(root).isDir())
            return fail(QStringLiteral("the data root %1 is not a folder").arg(QDir::toNativeSeparators(root)));
        // Any result other than 0 means the root was not opened.
        if (service->setDataRoot(root) != 0)
            return fail(QStringLiteral("cannot open the data root %1").arg(QDir::toNativeSeparators(root)));
    }
    // A root without suppliers only earns a warning, and the window still opens.
    if (service->getSupplierNames(1).isEmpty())
        std::fprintf(stderr, "kvx4-demo: the data root %s has no suppliers\n",
                     qPrintable(QDir::toNativeSeparators(service->getDataRoot())));

    // Error boxes must not wait for a click nobody can give.
    if (screenshots)
        gui__x_windows_set_off(true);

    applyDemoStyle(app);
    DemoWindow window(service);
    window.setWorkingCopy(workingCopy, bundled);
    window.setUnits(options.units);

    if (screenshots) {
        // The Results page shows a run on the sample design.
        window.runClassificationTest();
        QStringList written;
        // If the first call fails the second is not run, no file names are printed and the exit
        // code is 1.
        if (!renderPages(window, options.screenshotDir, &written, &error)
            || !renderDprsResults(window, options.screenshotDir, &written, &error))
            return fail(error, 1);
        for (const QString& file : written)
            std::printf("%s\n", qPrintable(QDir::toNativeSeparators(file)));
        return 0;
    }

    window.setCurrentPage(options.page);
    window.resize(ScreenshotSize);
    window.show();
    return app.exec();
}
