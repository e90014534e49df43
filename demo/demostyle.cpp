/*
 * Sets the application's look in layers: the widget style first, then a palette derived from that
 * style, then the font and last the style sheet. The order matters because the palette is read
 * back from whichever style is in force.
 */
#include "demostyle.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

void applyDemoStyle(QApplication& app)
{
    // create() returns null when the style is not available; the current style then stays and the
    // palette below builds on it.
    if (QStyle* fusion = QStyleFactory::create("Fusion"))
        app.setStyle(fusion);
    // Starting from the style's own palette keeps the roles not set below in a matching scheme.
    QPalette palette = app.style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(243, 245, 248));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(246, 248, 251));
    palette.setColor(QPalette::Button, QColor(248, 249, 251));
    palette.setColor(QPalette::Highlight, QColor(45, 125, 210));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 240));
    app.setPalette(palette);

    QFont font = app.font();
    // A font sized in pixels reports -1 and is left alone. 9 points becomes 9.5, while 10 stays.
    if (font.pointSizeF() > 0 && font.pointSizeF() < 9.5)
        font.setPointSizeF(9.5);
    app.setFont(font);

    // The selectors are object names, so renaming a widget without changing its rule here silently
    // drops its look.
    app.setStyleSheet(QStringLiteral(R"(
#topBar { background: #1f2f40; }
#topBar QLabel { color: #e8eef4; }
#appTitle { font-size: 15pt; font-weight: 600; color: white; }
#appSubtitle { color: #9fb3c8; }
#supplierCaption, #unitsCaption { color: #c9d6e2; font-weight: 600; }
#supplierMarkLabel { color: #f5b041; font-weight: 600; }
#imperialButton, #metricButton {
    background: #2c4157; color: #dfe8f0; border: 1px solid #3f5871; padding: 4px 10px; }
#imperialButton { border-top-left-radius: 4px; border-bottom-left-radius: 4px; }
#metricButton { border-top-right-radius: 4px; border-bottom-right-radius: 4px; border-left: none; }
#imperialButton:checked, #metricButton:checked { background: #2d7dd2; color: white; border-color: #2d7dd2; }
#pageList { background: #e7ebf0; border-right: 1px solid #d3d9e0; padding-top: 8px; font-size: 10.5pt; }
#pageList::item { padding-left: 10px; color: #2c3e50; border-left: 4px solid transparent; }
#pageList::item:selected { background: white; color: #1f2f40; border-left: 4px solid #2d7dd2; }
#pageList::item:hover:!selected { background: #dde3ea; }
#pageTitle { font-size: 16pt; font-weight: 600; color: #1f2f40; }
#pageSubtitle { color: #5d6d7e; }
#resultsSummary { color: #2c3e50; font-weight: 600; }
#unitsLabel, #statusSupplierLabel { padding: 0px 10px; border-left: 1px solid #d3d9e0; }
)"));
}
