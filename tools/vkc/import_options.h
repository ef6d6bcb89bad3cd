#pragma once
// The options of `vkc import` and its help text.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tools/vkc/import_header.h"

// Whether the first line of the data names the columns.
enum class HeaderRow { Guess, Yes, No };

struct ImportOptions {
    std::string_view lesson{}; // --lesson NAME; empty when not given
    std::string separator{};   // --separator; empty when not given
    int32_t columnA = -1;      // --columns N,M, zero-based; -1 when not given
    int32_t columnB = -1;
    std::string_view columnNameA{}; // --columns NAME,NAME; empty when not given
    std::string_view columnNameB{};
    int32_t lessonColumn = -1;              // --lesson-column N, zero-based; -1 when not given
    std::string_view lessonColumnName{};    // --lesson-column NAME
    HeaderRow headerRow = HeaderRow::Guess; // --header, --no-header
    std::string_view encoding{};            // --encoding NAME or auto; empty when not given
    bool hasDuplicateRule = false;          // --duplicates
    DuplicateRule duplicates = DuplicateRule::Skip;
    std::string_view fields = {}; // --fields NAME,NAME for deck packages; empty when not given
};

enum class OptionTaken { No, Yes, Bad };

// Reads an option of `names` that takes a value, as "--name VALUE" or "--name=VALUE", at
// argv[i] (stepping i over a separate value). No when argv[i] is none of them; Bad, with the
// problem said, when its value is missing.
OptionTaken TakeOptionValue(int argc, char** argv, int& i,
                            std::initializer_list<std::string_view> names, std::string_view& name,
                            std::string_view& value, std::string& problem);

// Reads the import option at argv[i], and its value (moving i past it when it is the next
// argument). No: argv[i] is no import option. Bad: problem says what is wrong with it.
OptionTaken TakeImportOption(int argc, char** argv, int& i, ImportOptions& options,
                             std::string& problem);

std::string_view ImportHelp();
