/*
 * Main window that ties six pages, the supplier selector, the units switch and the handling of
 * unsaved changes to one shared service. Page changes start at the navigation list, whose row
 * turns the stack; the stack's signal then informs the editors and hands the current supplier to
 * the editor page that appears. Save requests go from the selector to UnsavedChanges, and its
 * report of a saved supplier resets the DPRS tables and tab marks. Units pass through setUnits,
 * which keeps buttons, menu, label, pages and editors in step. A finished test leads to the
 * results page.
 */
#include "demowindow.h"

#include "designpage.h"
#include "pageframe.h"
#include "resultspage.h"
#include "settingspage.h"
#include "supplierselector.h"
#include "tablehelpers.h"
#include "sampledata.h"
#include "unsavedchanges.h"

#include <cmpclasseditor.h>
#include <dprseditor.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>
#include <ruletableeditor.h>
#include <solderingeditor.h>
#include <singletone_manager.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using KVX4RuleTable::RuleTableEditor;

namespace {

// Indexed by page, so the order must match the page index constants and the list in createPages.
// The names are also what --page accepts and the stem of the pages' object names, such as
// "dprsPage".
const char* const PageNames[] = {"design", "results", "settings", "classification", "soldering", "dprs"};

// A page picture for the navigation list: the library's package pictures for the editor pages, small
// drawings for the others.
QIcon pageIcon(int page)
{
    // The page is used as an index without a check, so callers must pass 0 to 5. A null entry
    // means the icon is drawn below.
    const char* const pictures[] = {nullptr, nullptr, nullptr, ":/Resources/Resources/ctypes/so.jpg",
                                    ":/Resources/Resources/ltypes/G.jpg", ":/Resources/Resources/ctypes/ga.jpg"};
    // If the picture is not in the resources, control falls through to the drawing code, where an
    // editor page ends up with the cog of the default case.
    if (pictures[page] && QFileInfo::exists(pictures[page]))
        return QIcon(QPixmap(pictures[page]).scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(44, 62, 80);
    switch (page) {
    case 0: { // a board with two parts
        painter.setPen(QPen(QColor(30, 110, 60), 1.5));
        painter.setBrush(QColor(46, 160, 90));
        painter.drawRoundedRect(QRectF(3, 6, 26, 20), 3, 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRect(QRectF(8, 10, 8, 8));
        painter.setBrush(QColor(220, 190, 90));
        painter.drawRect(QRectF(20, 12, 5, 3));
        painter.drawRect(QRectF(20, 18, 5, 3));
        break;
    }
    case 1: // a list with ticks
        painter.setPen(QPen(ink, 2));
        for (int i = 0; i < 3; ++i) {
            // The three rows sit at y = 8, 16 and 24. A tick reaches 3 pixels above and below its
            // row, so neighbouring rows do not touch.
            const qreal y = 8 + i * 8;
            painter.setPen(QPen(QColor(39, 174, 96), 2.2));
            painter.drawPolyline(QPolygonF({QPointF(4, y), QPointF(7, y + 3), QPointF(12, y - 3)}));
            painter.setPen(QPen(ink, 2));
            painter.drawLine(QPointF(16, y), QPointF(28, y));
        }
        break;
    default: { // a cog
        QPainterPath path;
        const QPointF centre(16, 16);
        // Eight teeth at steps of 45 degrees. The transform is made anew on each pass so that the
        // turns do not add up. A tooth spans 6 to 14 pixels from the centre and so overlaps the
        // disc of radius 10.
        for (int i = 0; i < 8; ++i) {
            QTransform turn;
            turn.translate(centre.x(), centre.y());
            turn.rotate(i * 45);
            path.addPolygon(turn.map(QPolygonF(QRectF(-3, -14, 6, 8))));
        }
        path.addEllipse(centre, 10, 10);
        // With the default odd-even rule the places where teeth and disc overlap would come out as
        // gaps. Winding fill keeps them solid, and simplified() then merges the outlines before
        // the hole is cut.
        path.setFillRule(Qt::WindingFill);
        QPainterPath hole;
        hole.addEllipse(centre, 4, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(90, 105, 120));
        painter.drawPath(path.simplified().subtracted(hole));
        break;
    }
    }
    return QIcon(pixmap);
}

} // namespace

// The order of construction matters. The selector must exist before the top bar that holds it and
// before UnsavedChanges; the list and stack before createPages fills them; the pages, unit
// buttons, unit actions and status labels before the first setUnits. The service may be null in
// the places that test for it here, but it is also handed on to the selector and pages.
DemoWindow::DemoWindow(KVX4DataDef::SingleToneManager* service, QWidget* parent)
    : QMainWindow(parent)
    , mService(service)
{
    setObjectName("demoWindow");
    setWindowIcon(QIcon(":/Resources/Resources/kvx4-demo.png"));
    mSelector = new SupplierSelector(mService, this);
    mUnsaved = new UnsavedChanges(mService, mSelector, this);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTopBar());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    mPageList = new QListWidget(central);
    mPageList->setObjectName("pageList");
    mPageList->setIconSize(QSize(32, 32));
    mPageList->setFixedWidth(190);
    mPageList->setFrameShape(QFrame::NoFrame);
    mStack = new QStackedWidget(central);
    mStack->setObjectName("pageStack");
    body->addWidget(mPageList);
    body->addWidget(mStack, 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    mUnitsLabel = new QLabel(this);
    mUnitsLabel->setObjectName("unitsLabel");
    mSupplierLabel = new QLabel(this);
    mSupplierLabel->setObjectName("statusSupplierLabel");
    statusBar()->addPermanentWidget(mSupplierLabel);
    statusBar()->addPermanentWidget(mUnitsLabel);

    createPages();
    createMenus();
    createEditMenu();

    // The list drives the stack, and the stack's own signal does the rest of the work of a page
    // change. Code that turns pages should therefore go through setCurrentPage.
    connect(mPageList, &QListWidget::currentRowChanged, mStack, &QStackedWidget::setCurrentIndex);
    connect(mStack, &QStackedWidget::currentChanged, this, &DemoWindow::onPageStack_currentChanged);
    connect(mSelector, &SupplierSelector::setSupplierRequest, this,
            &DemoWindow::onSupplierSelector_setSupplierRequest);
    connect(mSelector, &SupplierSelector::saveSupplierRequest, mUnsaved, &UnsavedChanges::save);
    connect(mSelector, &SupplierSelector::saveFinished, this, &DemoWindow::updateDprsTabMarks);
    connect(mUnsaved, &UnsavedChanges::supplierSaved, this, &DemoWindow::onUnsavedChanges_supplierSaved);
    connect(mUnsaved, &UnsavedChanges::statusMessage, this, [this](const QString& text) {
        statusBar()->showMessage(text, 8000);
    });
    connect(mSelector, &SupplierSelector::marksChanged, this, &DemoWindow::updateWindowTitle);
    connect(mResultsPage, &ResultsPage::runTestRequested, this, &DemoWindow::runClassificationTest);
    connect(mSettingsPage, &SettingsPage::unitsRequested, this, &DemoWindow::setUnits);

    {
        // The stack already shows the first page inserted, so the matching row is selected without
        // sending a signal.
        const QSignalBlocker blocker(mPageList);
        mPageList->setCurrentRow(DesignPageIndex);
    }
    // The editors start in the host's units.
    setUnits(GEN_UNITS_IMPERIAL);
    // Called by hand because a supplier chosen while the selector was being built could not reach
    // this window: the connections did not exist yet.
    onSupplierSelector_setSupplierRequest(mSelector->currentSupplier());
    statusBar()->showMessage(tr("Data root: %1").arg(mService ? mService->getDataRoot() : QString()), 8000);
}

DemoWindow::~DemoWindow() = default;

// A page outside the range gives an empty string, so PageNames is not read beyond its ends.
QString DemoWindow::pageName(int page)
{
    return page >= 0 && page < PageCount ? QString::fromLatin1(PageNames[page]) : QString();
}

QString DemoWindow::pageTitle(int page)
{
    switch (page) {
    case DesignPageIndex: return tr("Design");
    case ResultsPageIndex: return tr("Results");
    case SettingsPageIndex: return tr("Settings");
    case ClassificationPageIndex: return tr("Classification");
    case SolderingPageIndex: return tr("Soldering");
    case DprsPageIndex: return tr("DPRS");
    default: return QString();
    }
}

// A text that parses as a number is judged as a number alone: "3" gives 3 and "9" gives -1 without
// a search of the names. Other texts are compared without regard to case, so "DPRS" gives 5.
int DemoWindow::pageIndex(const QString& text)
{
    bool number = false;
    const int index = text.toInt(&number);
    if (number)
        return index >= 0 && index < PageCount ? index : -1;
    for (int page = 0; page < PageCount; ++page)
        if (text.compare(QLatin1String(PageNames[page]), Qt::CaseInsensitive) == 0)
            return page;
    return -1;
}

int DemoWindow::currentPage() const
{
    return mStack->currentIndex();
}

QWidget* DemoWindow::page(int index) const
{
    return mStack->widget(index);
}

// The stored pointers turn null when an editor is destroyed. Those entries are left out here, so
// callers can loop over the result without testing for null.
QList<RuleTableEditor*> DemoWindow::editors() const
{
    QList<RuleTableEditor*> list;
    for (const QPointer<RuleTableEditor>& editor : mEditors)
        if (editor)
            list << editor.data();
    return list;
}

QWidget* DemoWindow::createTopBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("topBar");
    // Lets the style sheet's #topBar background be painted on this plain widget.
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* logo = new QLabel(bar);
    logo->setPixmap(QPixmap(":/Resources/Resources/kvx4-demo.png"));
    auto* title = new QLabel(tr("KVX4 Rule Tables"), bar);
    title->setObjectName("appTitle");
    auto* subtitle = new QLabel(tr("DFM rule editors on the sample data"), bar);
    subtitle->setObjectName("appSubtitle");
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(title);
    titles->addWidget(subtitle);

    auto* unitsCaption = new QLabel(tr("Units"), bar);
    unitsCaption->setObjectName("unitsCaption");
    auto* imperial = new QToolButton(bar);
    imperial->setObjectName("imperialButton");
    imperial->setText(tr("Imperial"));
    imperial->setToolTip(tr("Show lengths in mil"));
    auto* metric = new QToolButton(bar);
    metric->setObjectName("metricButton");
    metric->setText(tr("Metric"));
    metric->setToolTip(tr("Show lengths in mm"));
    mUnitsButtons = new QButtonGroup(this);
    for (QToolButton* button : {imperial, metric}) {
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setMinimumWidth(72);
    }
    // The button ids are the units values themselves, so a clicked id can be turned into units and
    // setUnits can find the button for a value.
    mUnitsButtons->addButton(imperial, GEN_UNITS_IMPERIAL);
    mUnitsButtons->addButton(metric, GEN_UNITS_METRIC);
    mUnitsButtons->setExclusive(true);
    // idClicked reports clicks, not setChecked(), so setUnits can check a button without being
    // called again from here.
    connect(mUnitsButtons, &QButtonGroup::idClicked, this,
            [this](int id) { setUnits(id == GEN_UNITS_IMPERIAL ? GEN_UNITS_IMPERIAL : GEN_UNITS_METRIC); });

    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(10);
    layout->addWidget(logo);
    layout->addLayout(titles);
    layout->addStretch(1);
    layout->addWidget(mSelector);
    layout->addSpacing(18);
    layout->addWidget(unitsCaption);
    auto* switchLayout = new QHBoxLayout;
    switchLayout->setSpacing(0);
    switchLayout->addWidget(imperial);
    switchLayout->addWidget(metric);
    layout->addLayout(switchLayout);
    return bar;
}

// Builds the six pages and registers the three editors with addEditor, then puts the pages into
// the stack and the list in one loop. It needs mSelector, mUnsaved, mStack and mPageList to exist.
void DemoWindow::createPages()
{
    mDesignPage = new DesignPage(mService, mStack);
    mResultsPage = new ResultsPage(mService, mStack);
    mSettingsPage = new SettingsPage(mService, mStack);

    mClassPage = new PageFrame(tr("Classification rules"), mStack);
    mClassEditor = new KVX4RuleTable::CmpClassEditor(mClassPage);
    mClassEditor->setObjectName("cmpClassEditor");
    mClassPage->addContent(mClassEditor);
    // The information label shows the cell editors' hints; nothing before the first edit.
    mClassEditor->infoText(QString());
    addEditor(mClassEditor);
    // Looked up by object name; without such a button mTestButton is null and Run Test does
    // nothing. Qt runs slots in connection order, and onTestButton_clicked relies on the editor's
    // own handler having run before it.
    mTestButton = mClassEditor->findChild<QPushButton*>("testButton");
    if (mTestButton)
        connect(mTestButton, &QPushButton::clicked, this, &DemoWindow::onTestButton_clicked);

    mSolderingPage = new PageFrame(tr("Soldering rules"), mStack);
    mSolderingEditor = new KVX4RuleTable::SolderingEditor(mSolderingPage);
    mSolderingEditor->setObjectName("solderingEditor");
    mSolderingPage->addContent(mSolderingEditor);
    mSolderingEditor->infoText(QString());
    addEditor(mSolderingEditor);
    mDprsPage = new PageFrame(tr("DPRS rules"), mStack);
    mDprsEditor = new KVX4RuleTable::DprsEditor(mDprsPage);
    mDprsEditor->setObjectName("dprsEditor");
    mDprsPage->addContent(mDprsEditor);
    mDprsEditor->infoText(QString());
    addEditor(mDprsEditor);
    // Classification edits change the package types the DPRS tables offer.
    connect(mClassEditor, SIGNAL(editCompleted(QString)), mDprsEditor,
            SLOT(onParentEditor_cmpClassificationDataChanged(QString)));
    // Connections written with SIGNAL and SLOT are checked at run time, so a changed signature
    // shows up as a warning and a dead connection, not as a build error. The slot may take fewer
    // arguments than the signal sends.
    connect(mDprsEditor, SIGNAL(dataChangedRequest(QString, bool)), this, SLOT(updateDprsTabMarks()));
    connect(mDprsEditor->tabWidget(), &QTabWidget::currentChanged, this, &DemoWindow::updateDprsTabMarks);
    // The search starts at the DPRS editor because the classification editor's button goes by the
    // same object name.
    if (auto* test = mDprsEditor->findChild<QPushButton*>("testButton"))
        connect(test, &QPushButton::clicked, this, &DemoWindow::onDprsTestButton_clicked);
    if (auto* highlight = mDprsEditor->findChild<QPushButton*>("highLightButton"))
        connect(highlight, &QPushButton::clicked, this, &DemoWindow::onDprsHighLightButton_clicked);

    // The position in this list becomes the stack index, the list row and the index for name,
    // title and icon. A new page must take the same place in all of them.
    const QList<QWidget*> pages{mDesignPage, mResultsPage, mSettingsPage, mClassPage, mSolderingPage, mDprsPage};
    for (int index = 0; index < PageCount; ++index) {
        pages[index]->setObjectName(pageName(index) + QStringLiteral("Page"));
        mStack->insertWidget(index, pages[index]);
        // Giving the list as parent appends the item, so the row equals the page index; the
        // connection from the list to the stack depends on that.
        auto* item = new QListWidgetItem(pageIcon(index), pageTitle(index), mPageList);
        item->setSizeHint(QSize(0, 48));
        // Pages count from 0 but the shortcuts from 1: page 3, Classification, is Ctrl+4.
        item->setToolTip(tr("Page %1 (Ctrl+%2)").arg(index).arg(index + 1));
    }
}

void DemoWindow::createMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* save = file->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("&Save Supplier"));
    save->setObjectName("saveAction");
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, mSelector, &SupplierSelector::save);
    QAction* revert = file->addAction(style()->standardIcon(QStyle::SP_BrowserReload), tr("&Revert Supplier..."));
    revert->setObjectName("revertAction");
    revert->setToolTip(tr("Drop the edits and unsaved changes of the supplier shown and read its files again"));
    connect(revert, &QAction::triggered, this, &DemoWindow::revertCurrentSupplier);
    mResetDataAction = file->addAction(tr("Reset Sample &Data..."));
    mResetDataAction->setObjectName("resetDataAction");
    // Stays disabled until setWorkingCopy names a copy, since data opened in place has nothing to
    // be made afresh from.
    mResetDataAction->setEnabled(false);
    mResetDataAction->setToolTip(tr("Make the working copy of the bundled sample data afresh"));
    connect(mResetDataAction, &QAction::triggered, this, &DemoWindow::resetSampleData);
    file->addSeparator();
    QAction* test = file->addAction(QIcon(":/Resources/Resources/test_constraint.png"), tr("Run &Test"));
    test->setShortcut(Qt::Key_F5);
    connect(test, &QAction::triggered, this, &DemoWindow::runClassificationTest);
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    // Goes through close() so that closeEvent can ask about unsaved changes; quitting the
    // application directly would bypass that path.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    for (int index = 0; index < PageCount; ++index) {
        QAction* go = view->addAction(pageIcon(index), pageTitle(index));
        // The digit key codes are consecutive, so index 0 gives Ctrl+1 and index 5 gives Ctrl+6.
        // The scheme holds for up to nine pages.
        go->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + index)));
        connect(go, &QAction::triggered, this, [this, index] { setCurrentPage(index); });
    }
    view->addSeparator();
    mUnitsActions = new QActionGroup(this);
    for (gen_units_enum units : {GEN_UNITS_IMPERIAL, GEN_UNITS_METRIC}) {
        QAction* action = view->addAction(DemoTables::unitsDescription(units));
        action->setCheckable(true);
        // setUnits compares this value to decide which action is checked.
        action->setData(int(units));
        mUnitsActions->addAction(action);
        connect(action, &QAction::triggered, this, [this, units] { setUnits(units); });
    }
}

void DemoWindow::addEditor(RuleTableEditor* editor)
{
    // The supplier selector is the parent editor; saving is the host's (UnsavedChanges applies the edits).
    editor->setParent(mSelector);
    // Made while the pages are built, before the constructor's first setUnits, so that the editors
    // receive the starting units as well.
    connect(this, SIGNAL(unitsChanged(gen_units_enum)), editor, SLOT(parentViewer_unitsChanged(gen_units_enum)));
    mUnsaved->addEditor(editor);
    connect(editor, SIGNAL(editCompleted(QString)), this, SLOT(onEditor_editCompleted(QString)));
    mEditors << editor;
}

// Sets the list row rather than the stack so that both move together. An index outside the range
// is ignored, and choosing the row already current sends no signal.
void DemoWindow::setCurrentPage(int index)
{
    if (index < 0 || index >= PageCount)
        return;
    mPageList->setCurrentRow(index);
}

// Runs after the stack has turned, whichever way that came about. The editors hear of the new page
// first, and only then does the editor shown get its supplier; the editors on hidden pages get
// theirs when their page is opened.
void DemoWindow::onPageStack_currentChanged(int index)
{
    // The row differs when the stack was turned directly. The blocker keeps the list from sending
    // the same page back to the stack.
    if (mPageList->currentRow() != index) {
        const QSignalBlocker blocker(mPageList);
        mPageList->setCurrentRow(index);
    }
    for (RuleTableEditor* editor : editors())
        editor->focusLost(index);
    if (index == SettingsPageIndex)
        mSettingsPage->reload();
    // The classification rows fit their wrapped texts once the table is on screen.
    if (index == ClassificationPageIndex && mClassEditor)
        emit mClassEditor->supplierSelected(mSelector->currentSupplier());
    if (index == SolderingPageIndex && mSolderingEditor)
        emit mSolderingEditor->supplierSelected(mSelector->currentSupplier());
    if (index == DprsPageIndex && mDprsEditor)
        emit mDprsEditor->supplierSelected(mSelector->currentSupplier());
}

void DemoWindow::setUnits(gen_units_enum units)
{
    // Anything other than imperial counts as metric, so the code below deals with two values.
    units = units == GEN_UNITS_IMPERIAL ? GEN_UNITS_IMPERIAL : GEN_UNITS_METRIC;
    // Without the second test the constructor's call could return here when mUnits already holds
    // imperial, and labels, pages and editors would miss their starting units. Later calls with
    // the same units do nothing.
    if (units == mUnits && mUnitsAnnounced)
        return;
    mUnits = units;
    mUnitsAnnounced = true;
    if (QAbstractButton* button = mUnitsButtons->button(units))
        button->setChecked(true);
    for (QAction* action : mUnitsActions->actions())
        action->setChecked(action->data().toInt() == int(units));
    mUnitsLabel->setText(tr("Units: %1").arg(DemoTables::unitsDescription(units)));
    mDesignPage->setUnits(units);
    mResultsPage->setUnits(units);
    mSettingsPage->setUnits(units);
    // Sent last, so a receiver finds the window's own controls already on the new units.
    emit unitsChanged(units);
}

// Clicks the editor's button instead of calling the service, so F5, the results page's request and
// the button itself share one path that ends in onTestButton_clicked. A disabled button ignores
// the click.
void DemoWindow::runClassificationTest()
{
    if (mTestButton)
        mTestButton->click();
}

void DemoWindow::runDprsTest()
{
    if (auto* test = mDprsEditor ? mDprsEditor->findChild<QPushButton*>("testButton") : nullptr)
        test->click();
}

void DemoWindow::onTestButton_clicked()
{
    // The editor's own handler ran first; a failed run leaves no classification results.
    if (!mService || mService->lastTestKind() != KVX4DataDef::ClassificationRules)
        return;
    mResultsPage->showLastResults(mService->getActiveSupplierName());
    setCurrentPage(ResultsPageIndex);
    statusBar()->showMessage(tr("Test of %1 finished").arg(mService->getActiveSupplierName()), 6000);
}

// Updates the texts for the new supplier and passes it to an editor only if that editor's page is
// on screen. The others catch up in onPageStack_currentChanged.
void DemoWindow::onSupplierSelector_setSupplierRequest(const QString& supplier)
{
    mSupplierLabel->setText(tr("Supplier: %1").arg(supplier));
    updateEditorSubtitles();
    updateWindowTitle();
    if (mClassEditor && mStack->currentIndex() == ClassificationPageIndex)
        emit mClassEditor->supplierSelected(supplier);
    if (mSolderingEditor && mStack->currentIndex() == SolderingPageIndex)
        emit mSolderingEditor->supplierSelected(supplier);
    if (mDprsEditor && mStack->currentIndex() == DprsPageIndex)
        emit mDprsEditor->supplierSelected(supplier);
    updateDprsTabMarks();
}

void DemoWindow::onEditor_editCompleted(const QString& supplier)
{
    statusBar()->showMessage(tr("Edits of %1 applied").arg(supplier), 6000);
}

void DemoWindow::onDprsTestButton_clicked()
{
    // The editor's own handler ran first; a failed run leaves no DPRS results.
    const KVX4DataDef::RuleType kind = mService ? mService->lastTestKind() : KVX4DataDef::UnknownRuleType;
    // The check treats the DPRS kinds as one unbroken run from ComponentRules to LabelRules, so a
    // kind added to the enum must keep that run intact.
    if (kind < KVX4DataDef::ComponentRules || kind > KVX4DataDef::LabelRules)
        return;
    mResultsPage->showLastResults(mService->getActiveSupplierName());
    setCurrentPage(ResultsPageIndex);
    statusBar()->showMessage(tr("DPRS test of %1 finished").arg(mService->getActiveSupplierName()), 6000);
}

// Shows the results of the last DPRS run for one selected rule. It starts no test itself, so it
// does nothing when the last run was of another kind.
void DemoWindow::onDprsHighLightButton_clicked()
{
    RuleTableView* view = mDprsEditor ? mDprsEditor->getCurrentView() : nullptr;
    // A missing view or selection model gives an empty list, so the size test below covers those
    // cases as well as no selection and several rows.
    const QModelIndexList rows = view && view->selectionModel() ? view->selectionModel()->selectedRows(0) : QModelIndexList();
    if (rows.size() != 1)
        return;
    // The pointer travels as void*, so nothing checks its type: the cast must match what the model
    // stores under ConditionRole. A row without such data yields null, which is caught below.
    const auto* condition = static_cast<const BrimelGenerics::Condition*>(
        rows.first().data(KVX4RuleTable::RuleTableModel::ConditionRole).value<void*>());
    const KVX4DataDef::RuleType kind = mService ? mService->lastTestKind() : KVX4DataDef::UnknownRuleType;
    if (!condition || kind < KVX4DataDef::ComponentRules || kind > KVX4DataDef::LabelRules)
        return;
    mResultsPage->showLastResults(mService->getActiveSupplierName(), condition->getName());
    setCurrentPage(ResultsPageIndex);
}

// Works the marks out afresh from the current supplier's models instead of tracking single edits,
// so it can be called after any change. The marks are cleared first, which also removes those left
// by the supplier shown before.
void DemoWindow::updateDprsTabMarks()
{
    if (!mDprsEditor)
        return;
    mDprsEditor->unmarkAllRuleTabs();
    const QString supplier = mDprsEditor->getCurrentSupplier();
    for (int type = 0; type < KVX4RuleTable::DprsEditor::TypeCount; ++type) {
        // value() gives null for a supplier that has no table of this type, and the tab then stays
        // unmarked.
        const auto* proxy = mDprsEditor->getTableModelMap(KVX4DataDef::RuleType(type))->value(supplier);
        auto* model = proxy ? qobject_cast<KVX4RuleTable::RuleTableModel*>(proxy->sourceModel()) : nullptr;
        if (!model)
            continue;
        // A table counts as edited if the model itself is modified or if at least one of its
        // conditions has changed data.
        bool edited = model->isModified();
        for (const KVX4RuleTable::ConditionPtr& condition : model->getConditions())
            edited = edited || (condition && condition->dataChanged());
        if (edited)
            mDprsEditor->markRuleTab(KVX4DataDef::RuleType(type));
    }
}

// Resets the saved supplier's table on each DPRS tab, then refreshes the marks. The refresh has to
// come last, as it reads the state that the reset leaves behind.
void DemoWindow::onUnsavedChanges_supplierSaved(const QString& supplier)
{
    for (int type = 0; mDprsEditor && type < KVX4RuleTable::DprsEditor::TypeCount; ++type) {
        const auto* proxy = mDprsEditor->getTableModelMap(KVX4DataDef::RuleType(type))->value(supplier);
        if (auto* model = proxy ? qobject_cast<KVX4RuleTable::RuleTableModel*>(proxy->sourceModel()) : nullptr)
            mDprsEditor->resetAsSaved(model);
    }
    updateDprsTabMarks();
}

// The supplier's name is part of the texts, so they are set again on each supplier request.
void DemoWindow::updateEditorSubtitles()
{
    mClassPage->setSubtitle(tr("Rules of %1 that give each package description its package type. Double-click a "
                               "cell to edit it; the edits are applied when you leave the page, and saved "
                               "to the files with Save. The picture strip filters by package family.")
                                .arg(mSelector->currentSupplier()));
    mSolderingPage->setSubtitle(tr("Fillet goals of %1 per lead configuration, one tab per IPC acceptability level. "
                                   "Rows are shared by the levels: adding, deleting or dragging a row changes all "
                                   "three. The picture strip filters by lead type; edits are applied when you "
                                   "leave the page, and saved to the files with Save.")
                                    .arg(mSelector->currentSupplier()));
    mDprsPage->setSubtitle(tr("DPRS rules of %1 on seven tabs. A table's edits are applied when you leave its tab "
                              "or the page, and saved to the files with Save; a marked tab holds edits. Test runs "
                              "the tab's rules on the design, Highlight the selected rule alone.")
                               .arg(mSelector->currentSupplier()));
}

// The star stands for unsaved changes of any supplier, not just the one named in the title. Both
// values go into one arg() call, so a percent sign in a supplier's name is not taken for a
// placeholder.
void DemoWindow::updateWindowTitle()
{
    const QString supplier = mSelector->currentSupplier();
    const bool marked = !mSelector->markedSuppliers().isEmpty();
    setWindowTitle(QStringLiteral("kvx4-demo — %1%2").arg(supplier, marked ? QStringLiteral(" *") : QString()));
}

// An empty copy means that the data root was opened in place: reset is then disabled and the
// settings page says so. The bundled root is kept as the source for resetSampleData.
void DemoWindow::setWorkingCopy(const QString& copy, const QString& bundled)
{
    mWorkingCopy = copy;
    mBundledRoot = bundled;
    mResetDataAction->setEnabled(!copy.isEmpty());
    mSettingsPage->setRootNote(copy.isEmpty() ? tr("opened in place")
                                              : tr("your working copy of the bundled sample data (%1); File > "
                                                   "Reset Sample Data makes it afresh")
                                                    .arg(QDir::toNativeSeparators(bundled)));
}

void DemoWindow::revertCurrentSupplier()
{
    mUnsaved->revert(mSelector->currentSupplier());
    updateDprsTabMarks();
}

// Replaces the working copy after a question, then reloads the service, the selector, the settings
// page and the marks. Without a working copy or a service it does nothing.
void DemoWindow::resetSampleData()
{
    if (mWorkingCopy.isEmpty() || !mService)
        return;
    const QStringList unsaved = mUnsaved->suppliersWithUnsavedChanges();
    const QString lost = unsaved.isEmpty() ? QString()
                                           : tr(" The unsaved changes of %1 are lost too.")
                                                 .arg(unsaved.join(QStringLiteral(", ")));
    // An answer other than Yes leaves before models or files are touched; No is the default
    // button.
    if (QMessageBox::question(this, tr("Reset sample data"),
                              tr("Make the working copy of the sample data afresh? Everything saved in it is "
                                 "lost.%1")
                                  .arg(lost),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Remembered now because reloading the suppliers may change the selection.
    const QString supplier = mSelector->currentSupplier();
    // The editors' models go before the files are replaced and the root is opened again, so that
    // no table built on the old data is carried over.
    mUnsaved->dropEditorModels();
    QString error;
    // A failure is noted here but reported only at the end, once the window shows a consistent
    // state again.
    const bool made = SampleData::ensureWorkingCopy(mBundledRoot, mWorkingCopy, true, &error);
    // Opened again either way: a failed copy leaves the old one in place.
    mService->setDataRoot(mWorkingCopy);
    mSelector->reloadSuppliers();
    // Returns to the supplier shown before if it still exists; otherwise the selector's own choice
    // after the reload stands.
    mSelector->selectSupplier(mSelector->suppliers().contains(supplier) ? supplier : mSelector->currentSupplier());
    mSettingsPage->reload();
    mUnsaved->refreshMarks();
    updateDprsTabMarks();
    if (!made) {
        QMessageBox::warning(this, tr("Reset sample data"), tr("The working copy was not made afresh: %1").arg(error));
        return;
    }
    statusBar()->showMessage(tr("Sample data made afresh in %1").arg(QDir::toNativeSeparators(mWorkingCopy)), 8000);
}

void DemoWindow::closeEvent(QCloseEvent* event)
{
    // One question for every supplier with unsaved changes; the editors' edits are applied first, so
    // their own question does not come on top.
    if (!mUnsaved->confirmClose()) {
        event->ignore();
        return;
    }
    // Qt sends a close event to the window being closed, not to its child widgets, so the editors
    // get one by hand. The event starts out accepted; the first editor that ignores it cancels the
    // closing of the whole window.
    for (RuleTableEditor* editor : editors()) {
        QCloseEvent editorClose;
        QCoreApplication::sendEvent(editor, &editorClose);
        if (!editorClose.isAccepted()) {
            event->ignore();
            statusBar()->showMessage(tr("Closing cancelled"), 6000);
            return;
        }
    }
    event->accept();
}
