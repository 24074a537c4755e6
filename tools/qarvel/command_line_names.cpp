/*
 * Finds the first command or option on a command line that CLI11's definitions do not contain, and
 * words a message about it. UnknownNameIn goes through the arguments in order, looking options up
 * in the app until a command is met and in that command afterwards. It hands the unknown word and
 * the valid names to UnknownNameMessage, which suggests what NearestName picks or else lists them
 * all. Nothing is kept between calls.
 */
#include "command_line_names.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <numeric>

namespace qarvel::tool {

namespace {

// Optimal string alignment distance: insertions, deletions, substitutions and swaps of two
// neighbours count one each.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i bytes of `a` and the first j of `b`; row and
    // column 0 are the cost of building from nothing.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    std::iota(d[0].begin(), d[0].end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // For "chekc" and "check" the last two letters are swapped, so d[5][5] is d[3][3] + 1
            // = 1 where substitutions alone would give 2. The tests on i and j keep the indexes
            // from going below 0.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

std::string Listed(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "`" : ", `") + name + "`";
    }
    return list;
}

// CLI11 keeps the names without dashes. They are put back because the given word still has its
// own, and missing ones would count as edits.
std::vector<std::string> OptionNames(const CLI::App& scope) {
    std::vector<std::string> names;
    for (const CLI::Option* option : scope.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            names.push_back("--" + name);
        }
        for (const std::string& name : option->get_snames()) {
            names.push_back("-" + name);
        }
    }
    return names;
}

}  // namespace

std::optional<std::string> NearestName(std::string_view given,
                                       const std::vector<std::string>& names) {
    // Two edits, or a third of a long name: "chek", "--formt", "placehodler".
    const std::size_t near = std::max<std::size_t>(2, given.size() / 3);
    std::optional<std::string> nearest;
    // Starting one above the limit lets a name at exactly `near` edits win and shuts out those
    // farther away. The strict comparison below keeps the first name on a tie.
    std::size_t best = near + 1;
    for (const std::string& name : names) {
        const std::size_t distance = EditDistance(given, name);
        if (distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

std::string UnknownNameMessage(std::string_view kind, std::string_view given,
                               const std::vector<std::string>& names, std::string_view owner) {
    std::string message = "unknown " + std::string(kind) + " `" + std::string(given) + "`";
    if (!owner.empty()) {
        message += " of `" + std::string(owner) + "`";
    }
    if (const std::optional<std::string> nearest = NearestName(given, names)) {
        return message + ": did you mean `" + *nearest + "`?";
    }
    // The plural is made by adding "s", so `kind` must be a word that allows it.
    return message + "; the " + std::string(kind) + "s are " + Listed(names);
}

std::optional<std::string> UnknownNameIn(CLI::App& app, const std::vector<std::string>& arguments) {
    CLI::App* command = nullptr;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // What follows "--" is positional by convention, even with a leading dash.
        if (argument == "--") {
            break;
        }
        CLI::App& scope = command ? *command : app;
        if (argument.size() > 1 && argument[0] == '-') {
            // "--format=x" is looked up as "--format".
            const std::string name = argument.substr(0, argument.find('='));
            const CLI::Option* option = scope.get_option_no_throw(name);
            if (option == nullptr) {
                return UnknownNameMessage("option", name, OptionNames(scope),
                                          command ? command->get_name() : std::string());
            }
            // A name as long as its argument has no "=value" attached, so its values are the next
            // arguments. Jumping over them keeps a value such as "-1" from being taken for an
            // option.
            if (option->get_items_expected_min() > 0 && name.size() == argument.size()) {
                i += static_cast<std::size_t>(option->get_items_expected_min());
            }
            continue;
        }
        if (command == nullptr) {
            std::vector<std::string> commands;
            // With a filter CLI11 goes through the defined subcommands; without one it returns
            // only those already parsed.
            for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
                commands.push_back(sub->get_name());
            }
            const auto known = std::find(commands.begin(), commands.end(), argument);
            if (known == commands.end()) {
                return UnknownNameMessage("command", argument, commands);
            }
            // From here on options are looked up in this command, and further words without a dash
            // are left alone.
            command = app.get_subcommand(argument);
        }
    }
    return std::nullopt;
}

}  // namespace qarvel::tool
