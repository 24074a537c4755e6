/*
 * Gives every command its subcommand with a required APP_DIR argument, and tells after parsing
 * whether that subcommand was named.
 */
#include "commands/command.h"

#include <CLI/CLI.hpp>

namespace qarvel::tool {

Command::Command(CLI::App& tool, const std::string& name, const std::string& description)
    : subcommand_(tool.add_subcommand(name, description)) {
    subcommand_->add_option("APP_DIR", appFolder_, "The application folder")->required();
}

bool Command::chosen() const {
    return subcommand_->parsed();
}

}  // namespace qarvel::tool
