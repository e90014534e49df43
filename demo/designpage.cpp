/*
 * Loads the service's default design from its JSON file and lists it in two tables, one for
 * components and one for everything else on the board. reload does the reading and builds the
 * rows, but stores the lengths as plain numbers without text. fillLengths then writes the
 * headings, the subtitle and the length texts, which lets setUnits switch units without touching
 * the file again. The error text decides who owns the subtitle: while it is set, fillLengths
 * leaves the subtitle alone.
 */
#include "designpage.h"

#include "tablehelpers.h"

#include <datadef_design.h>
#include <singletone_manager.h>

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTableWidget>

using namespace DemoTables;

namespace {

// Component columns; the lengths come last.
enum Column { Refdes, PackageType, Family, Leads, LeadForm, Pitch, Length, Width, Height, ColumnCount };
// Must stay in the order of the columns Pitch to Height, because reload adds an index of this
// array to Pitch to find the column.
const char* const LengthProperties[] = {"Pitch", "Length", "Width", "Height"};

QString valueText(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 8);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    return value.toString();
}

} // namespace

DesignPage::DesignPage(KVX4DataDef::SingleToneManager* service, QWidget* parent)
    : PageFrame(tr("Design"), parent)
    , mService(service)
    , mTabs(new QTabWidget(this))
    , mComponents(new QTableWidget(this))
    , mItems(new QTableWidget(this))
{
    mComponents->setObjectName("designComponentTable");
    mItems->setObjectName("designItemTable");
    mComponents->setIconSize(QSize(28, 28));
    mComponents->verticalHeader()->setDefaultSectionSize(32);
    // The order of the two tabs matters: reload writes the item counts into tab 0 and tab 1 by
    // index.
    mTabs->addTab(mComponents, tr("Components"));
    mTabs->addTab(mItems, tr("Board items"));
    addContent(mTabs);
    reload();
}

// Can be called again at any time: texts, rows and counts are rebuilt from nothing, and a failed
// read leaves two empty tables with the reason in the subtitle.
void DesignPage::reload()
{
    mError.clear();
    mDescription.clear();
    // A null service gives an empty name and so takes the error branch. The code below uses the
    // service only once a design was read, which needs a name and therefore a service.
    mDesignName = mService ? mService->getTestArgument(QString()) : QString();
    std::unique_ptr<KVX4DataDef::Design> design;
    if (mDesignName.isEmpty()) {
        mError = tr("The data root has no design (designs/<name>.json).");
    } else {
        const QString path = mService->getDataRoot() + "/designs/" + mDesignName + ".json";
        design = KVX4DataDef::Design::read(path, &mError);
        QFile file(path);
        // The description is a top-level key of the same file, fetched by a second read; when the
        // key is absent the text stays empty.
        if (design && file.open(QIODevice::ReadOnly))
            mDescription = QJsonDocument::fromJson(file.readAll()).object().value("description").toString();
    }

    // With sorting on, setting a cell in the sorted column could move the row at once, and the
    // cells that follow would land in another row.
    mComponents->setSortingEnabled(false);
    mItems->setSortingEnabled(false);
    // clear drops cells and headings but keeps the table's dimensions, so the rows are removed
    // separately below.
    mComponents->clear();
    mItems->clear();
    mComponents->setRowCount(0);
    mItems->setRowCount(0);
    // Only blank headings for now; fillLengths puts in the real ones.
    setUpTable(mComponents, QVector<QString>(ColumnCount).toList());
    setUpTable(mItems, {tr("Name"), tr("Kind"), tr("Properties")});

    int components = 0;
    int items = 0;
    if (design) {
        for (const KVX4DataDef::DesignItem& item : design->items) {
            if (item.kind == QLatin1String("component")) {
                const int row = mComponents->rowCount();
                mComponents->insertRow(row);
                mComponents->setItem(row, Refdes, textItem(item.name));
                auto* packageType = textItem(valueText(item.property("Package Type")));
                const QString edaName = valueText(item.property("EDA Name"));
                if (!edaName.isEmpty())
                    packageType->setToolTip(tr("EDA name: %1").arg(edaName));
                mComponents->setItem(row, PackageType, packageType);
                const QString code = valueText(item.property("BaseType"));
                auto* family = textItem(code.isEmpty() ? QString()
                                                       : mService->languageDisplayName("ctype_", code));
                // The picture is looked up by the family code, not by the translated name, and is
                // left out when the resources hold none for it.
                const QString picture = QStringLiteral(":/Resources/Resources/ctypes/%1.jpg").arg(code);
                if (!code.isEmpty() && QFileInfo::exists(picture))
                    family->setIcon(QIcon(picture));
                family->setToolTip(code);
                mComponents->setItem(row, Family, family);
                const QString form = valueText(item.property("LeadForm"));
                const QString position = valueText(item.property("LeadPosition"));
                const QString lead = position.isEmpty() ? form : QStringLiteral("%1, %2").arg(form, position);
                mComponents->setItem(row, LeadForm, textItem(lead));
                // A numeric lead count hands over its value beside the text; a count that is no
                // number is shown as plain text.
                const QJsonValue leads = item.property("#Leads");
                mComponents->setItem(row, Leads, leads.isDouble() ? new NumberItem(valueText(leads), leads.toDouble())
                                                                  : textItem(valueText(leads)));
                for (int i = 0; i < 4; ++i) {
                    const QJsonValue value = item.property(LengthProperties[i]);
                    auto* cell = new NumberItem(QString(), value.toDouble());
                    cell->setData(Qt::UserRole, value.isDouble() ? QVariant(value.toDouble()) : QVariant());
                    // Index 0 goes to Pitch and index 3 to Height.
                    mComponents->setItem(row, Pitch + i, cell);
                }
                ++components;
            } else {
                const int row = mItems->rowCount();
                mItems->insertRow(row);
                mItems->setItem(row, 0, textItem(item.name));
                mItems->setItem(row, 1, textItem(item.kind));
                QStringList properties;
                for (auto it = item.properties.cbegin(); it != item.properties.cend(); ++it)
                    properties << QStringLiteral("%1: %2").arg(it.key(), valueText(it.value()));
                mItems->setItem(row, 2, textItem(properties.join(QStringLiteral(" · "))));
                ++items;
            }
        }
    }
    mTabs->setTabText(0, tr("Components (%1)").arg(components));
    mTabs->setTabText(1, tr("Board items (%1)").arg(items));
    mSummary.clear();
    // Without a description the name is closed by a full stop; with one, a dash and the
    // description follow, and the description has to bring its own full stop.
    if (!mError.isEmpty())
        setSubtitle(tr("The design could not be shown: %1").arg(mError));
    else
        mSummary = tr("%1%2 The classification Test runs against this design: %3 components, %4 board items.")
                       .arg(mDesignName, mDescription.isEmpty() ? QStringLiteral(".")
                                                                : QStringLiteral(" — ") + mDescription)
                       .arg(components)
                       .arg(items);
    // Needs the finished rows and the summary, and has to precede the column sizing, which
    // measures the texts it writes.
    fillLengths();
    enableSorting(mComponents);
    enableSorting(mItems);
    mComponents->resizeColumnsToContents();
    // The free width goes to the lead form, between the texts and the numbers.
    mComponents->horizontalHeader()->setStretchLastSection(false);
    mComponents->horizontalHeader()->setSectionResizeMode(LeadForm, QHeaderView::Stretch);
    mItems->resizeColumnsToContents();
}

void DesignPage::setUnits(gen_units_enum units)
{
    // Any value other than imperial counts as metric, so the page only ever holds one of the two.
    mUnits = units == GEN_UNITS_IMPERIAL ? GEN_UNITS_IMPERIAL : GEN_UNITS_METRIC;
    fillLengths();
}

void DesignPage::fillLengths()
{
    const QStringList headers{tr("Refdes"), tr("Package type"), tr("Family"), tr("Leads"), tr("Lead form"),
                              tr("Pitch"),  tr("Length"),       tr("Width"),  tr("Height")};
    // This also creates the heading items that the loop below fetches and uses without a null
    // check.
    mComponents->setHorizontalHeaderLabels(headers);
    const QString unit = lengthUnit(mUnits);
    if (mError.isEmpty())
        setSubtitle(tr("%1 Lengths in %2.").arg(mSummary, unit));
    for (int column = Pitch; column <= Height; ++column) {
        QTableWidgetItem* header = mComponents->horizontalHeaderItem(column);
        header->setToolTip(tr("%1 in %2").arg(header->text(), unit));
        header->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int row = 0; row < mComponents->rowCount(); ++row)
        for (int column = Pitch; column <= Height; ++column)
            if (QTableWidgetItem* cell = mComponents->item(row, column)) {
                // Each text is made from the stored inches and never from the old text, so
                // switching units back and forth adds no rounding error.
                const QVariant inches = cell->data(Qt::UserRole);
                cell->setText(inches.isValid() ? lengthText(inches.toDouble(), mUnits) : QString());
            }
}
