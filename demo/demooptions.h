#pragma once
#include <gen_gui.h>

#include <QString>
#include <QStringList>

// The command line of kvx4-demo:
//   kvx4-demo [--data DIR | --reset-data] [--page N] [--units imperial|metric] [--screenshot DIR]
struct DemoOptions
{
    QString dataDir;       // empty: a working copy of the bundled sample data (or KVX4_DATA_DIR, in place)
    bool resetData = false; // the working copy is made afresh before it is opened
    int page = 0;          // the page shown first
    gen_units_enum units = GEN_UNITS_IMPERIAL;
    QString screenshotDir; // set: render every page there and exit
    bool help = false;
    bool version = false;

    // False with `error` set for an unknown option, a missing or bad value, or a stray argument.
    bool parse(const QStringList& arguments, QString* error);
    static QString helpText();
    // Whether the arguments ask for screenshots (looked at before the application exists).
    static bool wantsScreenshots(int argc, char** argv);
    // Whether the arguments ask for --help or --version only (answered without a display).
    static bool wantsInformationOnly(int argc, char** argv);
};
