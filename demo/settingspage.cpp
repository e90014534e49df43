/*
 * Shows where the rule data comes from, how many rules each supplier has, and the choice of
 * display units. The constructor builds the widgets once and then calls reload, which can be
 * called again whenever the service's data changes. Units travel both ways: a click on a radio
 * button leaves as unitsRequested, while setUnits changes the buttons silently, so a host can pass
 * a new unit to the page without getting a request back. A null service is allowed and leaves the
 * supplier table empty.
 */
#include "settingspage.h"

#include "tablehelpers.h"

#include <brimel_lead_rules_set.h>
#include <singletone_manager.h>

#include <QButtonGroup>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

using namespace DemoTables;

namespace {

// A missing rule set gives "none", while a rule set without conditions gives "0", so the table
// tells the two apart.
QString ruleCount(KVX4DataDef::SingleToneManager* service, const QString& supplier, KVX4DataDef::RuleType kind)
{
    const BrimelGenerics::LeadRulesSet* ruleSet = service->getRuleSet(supplier, kind);
    return ruleSet ? QString::number(ruleSet->getConditionCount()) : QObject::tr("none");
}

// The text can be selected with the mouse, so that a path can be copied, and it wraps when it is
// too long for the page.
QLabel* valueLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

SettingsPage::SettingsPage(KVX4DataDef::SingleToneManager* service, QWidget* parent)
    : PageFrame(tr("Settings"), parent)
    , mService(service)
    , mDataRoot(valueLabel(this))
    , mRootNote(valueLabel(this))
    , mDesign(valueLabel(this))
    , mImperial(new QRadioButton(tr("Imperial — lengths in mil"), this))
    , mMetric(new QRadioButton(tr("Metric — lengths in mm"), this))
    , mSuppliers(new QTableWidget(this))
{
    setSubtitle(tr("Where the rules come from and how lengths are shown. Start with --data DIR to open another "
                   "data root."));
    mDataRoot->setObjectName("dataRootLabel");
    mRootNote->setObjectName("rootNoteLabel");
    mImperial->setObjectName("imperialRadio");
    mMetric->setObjectName("metricRadio");
    mSuppliers->setObjectName("settingsSupplierTable");

    auto* data = new QGroupBox(tr("Data"), this);
    auto* form = new QFormLayout(data);
    form->setLabelAlignment(Qt::AlignLeft);
    form->setHorizontalSpacing(24);
    form->addRow(tr("Data root"), mDataRoot);
    form->addRow(tr("Opened as"), mRootNote);
    form->addRow(tr("Test design"), mDesign);

    auto* units = new QGroupBox(tr("Display units"), this);
    auto* unitsLayout = new QHBoxLayout(units);
    unitsLayout->addWidget(mImperial);
    unitsLayout->addWidget(mMetric);
    unitsLayout->addStretch(1);
    auto* group = mGroup = new QButtonGroup(this);
    // The units value serves as the button's id, which lets the toggle handler below turn an id
    // straight back into a unit.
    group->addButton(mImperial, GEN_UNITS_IMPERIAL);
    group->addButton(mMetric, GEN_UNITS_METRIC);
    // Checked before the connection is made, so building the page emits no unitsRequested.
    mImperial->setChecked(true);
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // One switch toggles two buttons, the one going off and the one going on; acting only on
        // the checked one gives a single request.
        if (checked)
            emit unitsRequested(id == GEN_UNITS_IMPERIAL ? GEN_UNITS_IMPERIAL : GEN_UNITS_METRIC);
    });

    auto* suppliers = new QGroupBox(tr("Suppliers"), this);
    auto* suppliersLayout = new QVBoxLayout(suppliers);
    suppliersLayout->addWidget(mSuppliers);

    addContent(data, 0);
    addContent(units, 0);
    addContent(suppliers, 1);
    reload();
}

// Rebuilds everything from the service, so it can run any number of times. The note set by
// setRootNote and the chosen units are left alone.
void SettingsPage::reload()
{
    mDataRoot->setText(mService ? QDir::toNativeSeparators(mService->getDataRoot()) : QString());
    const QString design = mService ? mService->getTestArgument(QString()) : QString();
    mDesign->setText(design.isEmpty() ? tr("none (the data root has no designs/ folder)")
                                      : tr("%1 (designs/%1.json)").arg(design));

    // Sorting has to be off while rows are filled: with it on, setting a cell of the sort column
    // could move the row, and the following cells would land in another supplier's row.
    mSuppliers->setSortingEnabled(false);
    // clear() also removes the header labels but keeps the row count, hence the explicit zero and
    // the new setUpTable call.
    mSuppliers->clear();
    mSuppliers->setRowCount(0);
    setUpTable(mSuppliers, {tr("Supplier"), tr("Classification rules"), tr("Soldering rules"),
                            tr("DPRS rules"), tr("Folder")});
    if (mService) {
        for (const QString& supplier : mService->getSupplierNames(1)) {
            const int row = mSuppliers->rowCount();
            mSuppliers->insertRow(row);
            mSuppliers->setItem(row, 0, textItem(supplier));
            mSuppliers->setItem(row, 1, textItem(ruleCount(mService, supplier, KVX4DataDef::ClassificationRules)));
            mSuppliers->setItem(row, 2, textItem(ruleCount(mService, supplier, KVX4DataDef::SolderingRules)));
            int dprs = 0;
            // Adds up the rule sets of every type from ComponentRules to LabelRules, which relies
            // on these enum values being consecutive. A missing type adds nothing: sets of 3 and 5
            // conditions with the others missing show "8", and no set at all shows "0".
            for (int type = KVX4DataDef::ComponentRules; type <= KVX4DataDef::LabelRules; ++type)
                if (const auto* ruleSet = mService->getRuleSet(supplier, static_cast<KVX4DataDef::RuleType>(type)))
                    dprs += ruleSet->getConditionCount();
            mSuppliers->setItem(row, 3, textItem(QString::number(dprs)));
            const KVX4DataDef::SupplierDefinition* definition = mService->getSupplierDefinition(supplier);
            mSuppliers->setItem(row, 4, textItem(definition ? QDir::toNativeSeparators(definition->folder)
                                                            : QString()));
        }
    }
    enableSorting(mSuppliers);
    mSuppliers->resizeColumnsToContents();
}

void SettingsPage::setRootNote(const QString& note)
{
    mRootNote->setText(note);
}

void SettingsPage::setUnits(gen_units_enum units)
{
    // The group is blocked, not the buttons, because the group's idToggled is what leads to
    // unitsRequested.
    const QSignalBlocker blocker(mGroup);
    (units == GEN_UNITS_IMPERIAL ? mImperial : mMetric)->setChecked(true);
}
