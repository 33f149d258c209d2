# Sourced by the set-up scripts from the top of the clone. Root in a clone
# that another user owns (`sudo sh scripts/test.sh` in her copy) configures,
# builds, tests and plays as that user: everything the run makes there stays
# hers, and the kernel judges what the game and the tests touch as it would
# judge her own run. Only the package install needs root. Anyone else, and
# root in its own clone, runs every command as it is.
#
# as_owner [exec] COMMAND [ARGUMENT...] runs the command as the clone's
# owner; with exec, in place of the shell.

owner=$(stat -c %u .)
owner_switch=no
if [ "$(id -u)" = 0 ] && [ "$owner" != 0 ]; then
    owner_switch=yes
    # An owner with an account runs with its own group and groups and its
    # home; one without an account (a copy unpacked from elsewhere) with the
    # system's unprivileged group alone, and no home.
    owner_name=""
    owner_home=/nonexistent
    owner_group=$(getent group nogroup | cut -d: -f3)
    owner_group=${owner_group:-65534}
    owner_groups=--clear-groups
    if owner_account=$(getent passwd "$owner"); then
        owner_name=${owner_account%%:*}
        owner_group=$(echo "$owner_account" | cut -d: -f4)
        owner_home=$(echo "$owner_account" | cut -d: -f6)
        owner_home=${owner_home:-/nonexistent}
        owner_groups=--init-groups
    fi
    # Folders named by root's environment stay only where they are the
    # owner's (as under `sudo -E` from her session); root's own would only
    # refuse her, or take what she makes.
    owner_unset=""
    for owner_variable in XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_RUNTIME_DIR TMPDIR; do
        eval "owner_folder=\${$owner_variable:-}"
        if [ -n "$owner_folder" ] && [ "$(stat -c %u "$owner_folder" 2>/dev/null)" != "$owner" ]; then
            owner_unset="$owner_unset -u $owner_variable"
        fi
    done
fi

as_owner() {
    replace=""
    if [ "$1" = exec ]; then
        replace=exec
        shift
    fi
    if [ "$owner_switch" = no ]; then
        $replace "$@"
        return
    fi
    set -- HOME="$owner_home" "$@"
    if [ -n "$owner_name" ]; then
        set -- USER="$owner_name" LOGNAME="$owner_name" "$@"
    else
        set -- -u USER -u LOGNAME "$@"
    fi
    $replace setpriv --reuid="$owner" --regid="$owner_group" "$owner_groups" env $owner_unset "$@"
}
