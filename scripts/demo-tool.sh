# Sourced by the demo's scripts: defines `qarvel`, which runs the translators' tool natively or
# under Wine, and `tool_path`, which gives a folder of WORK as the tool takes it.
#   source demo-tool.sh WORK native QARVEL
#   source demo-tool.sh WORK windows QARVEL_EXE WINE_RUN PREFIX
# Under Wine the tool gets the folders as Windows paths on drive Z:; what it prints names none.
demo_work=$(cd "$1" && pwd)
demo_mode=$2
demo_tool=$3
case "$demo_mode" in
native)
    tool_path() { echo "$demo_work/$1"; }
    qarvel() { "$demo_tool" "$@"; }
    ;;
windows)
    demo_wine_run=$4
    demo_prefix=$5
    tool_path() {
        local path="$demo_work/$1"
        echo "Z:${path//\//\\}"
    }
    qarvel() {
        bash "$demo_wine_run" "$demo_prefix" "$demo_tool" "$@" | tr -d '\r'
        return "${PIPESTATUS[0]}"
    }
    ;;
*)
    echo "unknown mode $demo_mode" >&2
    exit 2
    ;;
esac
