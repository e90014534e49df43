/*
 * Turns the command line into the settings of one demo run. One option table feeds both the parser
 * and the help text, so a new option shows up in the help at once but still has to be read in
 * parse. parse stops at the first problem, and fields set before that point keep their new values.
 * The two argv scans look at the raw strings, so they need neither an application object nor an
 * earlier parse.
 */
#include "demooptions.h"

#include "demowindow.h"

#include <QCommandLineParser>

namespace {

QList<QCommandLineOption> optionList()
{
    return {
        QCommandLineOption("data", "Open the data root DIR in place instead of the working copy of the bundled "
                                   "sample data.", "DIR"),
        QCommandLineOption("reset-data", "Make the working copy of the bundled sample data afresh (edits saved "
                                         "in it are lost) before opening it."),
        QCommandLineOption("page", "Show page N first (0 Design, 1 Results, 2 Settings, 3 Classification, "
                                   "4 Soldering, 5 DPRS), or its name.", "N"),
        QCommandLineOption("units", "Show lengths in imperial (mil) or metric (mm) units.", "imperial|metric"),
        QCommandLineOption("screenshot", "Render every page to DIR/NN-<name>.png at 1400 x 900 without a "
                                         "display, then exit.", "DIR"),
        QCommandLineOption(QStringList{"h", "help"}, "Show this help."),
        QCommandLineOption(QStringList{"v", "version"}, "Show the version."),
    };
}

} // namespace

bool DemoOptions::parse(const QStringList& arguments, QString* error)
{
    QCommandLineParser parser;
    parser.addOptions(optionList());
    // Unlike process(), parse() returns on an error instead of ending the program, so the caller
    // decides how to report it.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first());
        return false;
    }
    // Help and version are plain options here, so the parser does not act on them. The checks
    // below still run: --help with --page 9 fails.
    help = parser.isSet("help");
    version = parser.isSet("version");
    dataDir = parser.value("data");
    // "--data=" yields an empty value, which would otherwise look the same as no --data.
    if (parser.isSet("data") && dataDir.isEmpty()) {
        *error = QStringLiteral("--data needs a folder");
        return false;
    }
    resetData = parser.isSet("reset-data");
    if (resetData && parser.isSet("data")) {
        *error = QStringLiteral("--reset-data renews the working copy; it does not go with --data");
        return false;
    }
    if (parser.isSet("page")) {
        // A bad number and an unknown name both come back as -1; "3" and "Classification" both
        // give 3.
        page = DemoWindow::pageIndex(parser.value("page"));
        if (page < 0) {
            *error = QStringLiteral("--page takes 0 to 5 or a page name, not '%1'").arg(parser.value("page"));
            return false;
        }
    }
    if (parser.isSet("units")) {
        // Lower-cased for the comparison, so "Metric" is accepted; the error message quotes the
        // text as typed.
        const QString value = parser.value("units").toLower();
        if (value == QLatin1String("imperial"))
            units = GEN_UNITS_IMPERIAL;
        else if (value == QLatin1String("metric"))
            units = GEN_UNITS_METRIC;
        else {
            *error = QStringLiteral("--units takes imperial or metric, not '%1'").arg(parser.value("units"));
            return false;
        }
    }
    screenshotDir = parser.value("screenshot");
    if (parser.isSet("screenshot") && screenshotDir.isEmpty()) {
        *error = QStringLiteral("--screenshot needs a folder");
        return false;
    }
    return true;
}

QString DemoOptions::helpText()
{
    QCommandLineParser parser;
    parser.setApplicationDescription("The rule-table editors on a data root.");
    parser.addOptions(optionList());
    return parser.helpText();
}

bool DemoOptions::wantsScreenshots(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // The value may follow as its own argument or after an equals sign.
        if (argument == "--screenshot" || argument.startsWith("--screenshot="))
            return true;
    }
    return false;
}

bool DemoOptions::wantsInformationOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}
