#pragma once
// The charting library (Chart.js, MIT licence) and the page's own script, built into the program
// so that a page opens without a network.
#include <string_view>

namespace vor::report {

std::string_view ChartLibrary();
std::string_view ChartScript();

}  // namespace vor::report
