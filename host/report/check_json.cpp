#include "host/report/check_json.h"

#include <nlohmann/json.hpp>

namespace tgahost {

namespace {

// Keys in the order they are written, as a person reads them.
using Json = nlohmann::ordered_json;

Json findingJson(const TgaFinding& finding) {
    Json object{{"severity", TgaSeverityName(finding.severity)},
                {"code", finding.code},
                {"message", finding.message}};
    if (finding.offset) object["offset"] = *finding.offset;
    if (finding.row) object["row"] = *finding.row;
    return object;
}

}  // namespace

std::string CheckJson(const std::string& file, const TgaCheckReport& report) {
    Json findings = Json::array();
    for (const TgaFinding& finding : report.findings) findings.push_back(findingJson(finding));
    const Json object{{"file", file},
                      {"verdict", TgaVerdictName(report.Verdict())},
                      {"findings", std::move(findings)}};
    // A file name that is not UTF-8 gets U+FFFD where it is not.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tgahost
