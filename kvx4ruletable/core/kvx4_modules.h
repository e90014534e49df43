#pragma once
// Module names carried by internal-check log lines and message keys.
namespace KVX4RuleTable {
namespace Module {
constexpr const char* RuleTable = "kvx4_ruletable";
constexpr const char* RuleTableWidgets = "kvx4_ruletablewidgets";
constexpr const char* ComponentClassification = "kvx4_componentclassification";
constexpr const char* ComponentClassificationWidgets = "kvx4_componentclassificationwidgets";
constexpr const char* Soldering = "kvx4_soldering";
constexpr const char* SolderingWidgets = "kvx4_solderingwidgets";
constexpr const char* DprsTable = "kvx4_dprstable";
constexpr const char* DprsTableWidgets = "kvx4_dprstablewidgets";
constexpr const char* ListFilter = "kvx4_listfilter";
} // namespace Module
} // namespace KVX4RuleTable
