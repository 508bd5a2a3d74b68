# Sourced by the scripts that run zxhost.exe once an effect (largest-builds.sh, soak.sh,
# gallery.sh), after they have set $here to the scripts' folder.

# effect_runs_start USAGE OPTION DEFAULT ARGS...: reads "BUILD_DIR [OPTION VALUE] [EFFECT...]"
# from ARGS: sets $build, $bin, $option_value (DEFAULT unless given) and the effects named,
# $named (an array), and points the Wine wrapper at the build.
effect_runs_start() {
  local usage=$1 option=$2
  option_value=$3
  shift 3
  build=$(cd "${1:?usage: $usage}" && pwd) || exit 2
  shift
  if [ "${1:-}" = "$option" ]; then
    option_value=${2:?$option needs a value}
    shift 2
  fi
  named=("$@")
  bin=$build/bin
  export ZX_BUILD_DIR=$build
}

# effect_file NAME: the effect's name as a file name ("Jacob's Ladder": jacob-s-ladder).
effect_file() { echo "$1" | tr 'A-Z' 'a-z' | tr -cs 'a-z0-9' '-' | sed 's/-$//'; }

# run_host SECONDS ARGS...: zxhost.exe run from the programs' folder, where the sound effects
# find "default.wav", and ended when it has not ended after SECONDS.
run_host() {
  local limit=$1
  shift
  (cd "$bin" && timeout --kill-after=20 "$limit" "$here/wine-run.sh" ./zxhost.exe "$@")
}
