#include "engine/named_table.h"

#include <fstream>
#include <stdexcept>

namespace engine {

nlohmann::json readJsonFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be opened");
    try {
        return nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
}

}  // namespace engine
