#pragma once
#include "kvx4ruletable_global.h"

#include <QString>
#include <QWidget>
#include <brimel_units.h>
#include <datadef_types.h>
#include <gen_gui.h>
#include <internal_exception.h>
#include <memory>

class RuleTableView;

Q_DECLARE_INTERFACE(BrimelGenerics::UnitsSensitiveEntity_Interface, "UnitsSensitiveEntity_Interface")

namespace KVX4RuleTable {

class EditorBehaviour;
class RuleFilter;
class RuleTableManager;
class RuleTableModel;
class RuleTableSortFilterProxyModel;

// The base of the three rule-table editors: the host's contract, the state every editor shares and the
// operations that work alike for all of them. The concrete editors own their models, proxies and views
// and hand them out through the pure hooks.
class KVX4RULETABLE_EXPORT RuleTableEditor : public QWidget, public BrimelGenerics::UnitsSensitiveEntity_Interface
{
    Q_OBJECT
    Q_INTERFACES(BrimelGenerics::UnitsSensitiveEntity_Interface)
    // The behaviour the concrete editors share reads and writes the base fields.
    friend class EditorBehaviour;

public:
    explicit RuleTableEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~RuleTableEditor() override;

    virtual void setCountText();
    virtual QString getCurrentSupplier();
    virtual KVX4DataDef::RuleType getCurrentType();
    virtual std::shared_ptr<RuleTableManager> getTableManager(const QString& supplier, KVX4DataDef::RuleType type);
    // Connects the host widget's setSupplierRequest(const QString&) to this editor; does not re-parent.
    virtual void setParent(QWidget* parentEditor);
    virtual void infoText(const QString& text) = 0;
    virtual bool resetAsSaved(RuleTableModel* model);
    virtual bool editorDataChanged();
    virtual bool dataHasChanged(const QString& supplier) = 0;
    virtual void applyEditorData();
    virtual RuleTableModel* getTableModel(const QString& supplier, KVX4DataDef::RuleType type) = 0;
    virtual RuleTableSortFilterProxyModel* getProxyTableModel(const QString& supplier) = 0;
    virtual void deleteSupplier(const QString& supplier) = 0;
    virtual void renameSupplierInEditors(const QString& oldName, const QString& newName) = 0;
    virtual void updateTableForSupplier(const QString& supplier) = 0;
    virtual void applyTableForSupplier(const QString& supplier);
    virtual void dataChangedRequestEmit(const QString& supplier);
    virtual RuleFilter* getFilter();
    virtual void clearAllFilters();
    virtual void sort(int column, int order);
    virtual void updateFilterWidget(RuleTableView* view);
    virtual void redrawFilterHeaders(RuleTableView* view);
    virtual RuleTableView* getCurrentView() = 0;

    BrimelGenerics::Units::UnitsEnum getUnits() const override;
    void setUnits(const BrimelGenerics::Units::UnitsEnum& units) override;

public slots:
    virtual void focusLost(int currentIndex) = 0;

private slots:
    virtual void setSupplierRequestSlot(const QString& supplier);
    virtual void invalidateAlignedLayout();

protected:
    virtual bool dataHasChangedImpl(RuleTableModel* model);
    virtual void applyAndReset(const QString& supplier, bool reset);

signals:
    void dataChangedRequest(QString supplier, bool changed);

protected:
    QWidget* mParentEditor = nullptr;
    BrimelGenerics::Units::UnitsEnum mUnits = BrimelGenerics::Units::UnitsNone;
    RuleFilter* mFilter = nullptr;
    QString mCurrentSupplier;
    bool mAlignColumns = true;

private:
    void ErrorMessage(const QString& text) const;
    void ErrorMessage(const char* text) const;
    void ErrorMessageExc(const InternalException& e) const;
    void ErrorMessageStatus(int status) const;
    void UnknownErrorMessageExc() const;
};

} // namespace KVX4RuleTable
