#pragma once
#include <gen_gui.h>

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QActionGroup;
class QButtonGroup;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolBar;
class DesignPage;
class PageFrame;
class ResultsPage;
class SettingsPage;
class SupplierSelector;
class UnsavedChanges;

namespace KVX4DataDef {
class SingleToneManager;
}
namespace KVX4RuleTable {
class CmpClassEditor;
class DprsEditor;
class RuleTableEditor;
class SolderingEditor;
}

// The demo host's main window. It plays the host's part for the editors it embeds: the supplier
// selector is their parent editor, every change of page reaches their focusLost with the new page's
// index, the units switch drives their parentViewer_unitsChanged, the results of the classification
// Test and of the DPRS Test and Highlight are shown on the Results page, classification edits reach the
// DPRS editor, the DPRS tabs with edits are marked. Saving, reverting and the close question are the
// host's (UnsavedChanges): the editors hand their edits to the service, the File menu saves them.
class DemoWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Fixed page indexes, as the editors know them.
    enum Page { DesignPageIndex = 0, ResultsPageIndex = 1, SettingsPageIndex = 2, ClassificationPageIndex = 3,
                SolderingPageIndex = 4, DprsPageIndex = 5, PageCount = 6 };

    explicit DemoWindow(KVX4DataDef::SingleToneManager* service, QWidget* parent = nullptr);
    ~DemoWindow() override;

    // "design", "results", "settings", "classification", "soldering", "dprs".
    static QString pageName(int page);
    static QString pageTitle(int page);
    // The index of a page name, or of a number text 0-5; -1 when it is neither.
    static int pageIndex(const QString& text);

    int currentPage() const;
    QWidget* page(int index) const;
    gen_units_enum units() const { return mUnits; }
    SupplierSelector* supplierSelector() const { return mSelector; }
    KVX4RuleTable::CmpClassEditor* classificationEditor() const { return mClassEditor; }
    KVX4RuleTable::SolderingEditor* solderingEditor() const { return mSolderingEditor; }
    KVX4RuleTable::DprsEditor* dprsEditor() const { return mDprsEditor; }
    QList<KVX4RuleTable::RuleTableEditor*> editors() const;
    DesignPage* designPage() const { return mDesignPage; }
    ResultsPage* resultsPage() const { return mResultsPage; }
    QLabel* unitsLabel() const { return mUnitsLabel; }
    UnsavedChanges* unsavedChanges() const { return mUnsaved; }
    // The open root is the working copy `copy` of the bundled sample data `bundled`: File > Reset sample
    // data can make it afresh. Without it that action is off.
    void setWorkingCopy(const QString& copy, const QString& bundled);

public slots:
    void setCurrentPage(int index);
    void setUnits(gen_units_enum units);
    // Presses the classification editor's Test button.
    void runClassificationTest();
    // Presses the DPRS editor's Test button (the rules of the tab shown).
    void runDprsTest();
    // File > Revert: asks, then drops the edits and unsaved changes of the supplier shown.
    void revertCurrentSupplier();
    // File > Reset sample data: asks, then makes the working copy afresh and opens it.
    void resetSampleData();

signals:
    // The host's units notification; connected to every editor's parentViewer_unitsChanged.
    void unitsChanged(gen_units_enum units);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onPageStack_currentChanged(int index);
    void onSupplierSelector_setSupplierRequest(const QString& supplier);
    void onEditor_editCompleted(const QString& supplier);
    void onTestButton_clicked();
    // After the DPRS editor's Test or Highlight: its results on the Results page.
    void onDprsTestButton_clicked();
    void onDprsHighLightButton_clicked();
    // The DPRS tabs whose tables hold edits of the supplier on show carry the edit mark.
    void updateDprsTabMarks();
    // A saved supplier's DPRS tables hold no edits any more.
    void onUnsavedChanges_supplierSaved(const QString& supplier);
    void updateWindowTitle();

private:
    QWidget* createTopBar();
    void createPages();
    void createMenus();
    void addEditor(KVX4RuleTable::RuleTableEditor* editor);
    void updateEditorSubtitles();

    // The Edit menu and toolbar ("editMenu", "editToolBar") hold the row and edit actions of the editor on
    // the current page; every editor's status messages go to the status bar.
    void createEditMenu();
    void showEditActions(int page);
    QMenu* mEditMenu = nullptr;
    QToolBar* mEditToolBar = nullptr;

    KVX4DataDef::SingleToneManager* mService;
    UnsavedChanges* mUnsaved = nullptr;
    QString mWorkingCopy;
    QString mBundledRoot;
    QAction* mResetDataAction = nullptr;
    gen_units_enum mUnits = GEN_UNITS_IMPERIAL;
    bool mUnitsAnnounced = false;
    SupplierSelector* mSelector = nullptr;
    QButtonGroup* mUnitsButtons = nullptr;
    QActionGroup* mUnitsActions = nullptr;
    QListWidget* mPageList = nullptr;
    QStackedWidget* mStack = nullptr;
    QLabel* mUnitsLabel = nullptr;
    QLabel* mSupplierLabel = nullptr;
    DesignPage* mDesignPage = nullptr;
    ResultsPage* mResultsPage = nullptr;
    SettingsPage* mSettingsPage = nullptr;
    PageFrame* mClassPage = nullptr;
    KVX4RuleTable::CmpClassEditor* mClassEditor = nullptr;
    PageFrame* mSolderingPage = nullptr;
    KVX4RuleTable::SolderingEditor* mSolderingEditor = nullptr;
    PageFrame* mDprsPage = nullptr;
    KVX4RuleTable::DprsEditor* mDprsEditor = nullptr;
    QPointer<QPushButton> mTestButton;
    QList<QPointer<KVX4RuleTable::RuleTableEditor>> mEditors;
};
