#!/bin/sh
# A private print scheduler for the tests of real print queues: its own
# configuration, spool and logs below DIR, reachable only through the local
# socket DIR/cups.sock (no network port), started and stopped by its own
# process id (DIR/private_cupsd.pid).
#
#   private_cupsd.sh start DIR    start it (DIR is made; it must be empty),
#                                 add the queues, print CUPS_SERVER=...
#   private_cupsd.sh stop DIR     stop the one started in DIR
#   private_cupsd.sh run CMD ...  run CMD with CUPS_SERVER naming a private
#                                 scheduler: the one CUPS_SERVER names
#                                 already, else one started for CMD alone
#                                 in a temporary folder and stopped after it
#
# Queues: smalltxt-raw (raw, to socket://127.0.0.1:PORT; a test points it at
# its own listener with lpadmin -v), smalltxt-ps (a PostScript driver,
# output discarded), smalltxt-pdf (cups-pdf, PDFs in DIR/pdf; when cups-pdf
# cannot be set up the queue is left out and its tests skip). cups-pdf
# reads its settings from /etc/cups alone: start writes the file of its
# queue there, /etc/cups/cups-pdf-NAME.conf, and stop removes it.
# Needs root and the Debian packages cups, cups-client, cups-ipp-utils and
# printer-driver-cups-pdf.
set -u

SCRIPT=$(readlink -f "$0")

fail() {
  echo "private_cupsd: $*" >&2
  exit 1
}

# Whether the scheduler recorded in $1/private_cupsd.pid is alive (and is
# still a cupsd, not a process that got its number later).
alive() {
  [ -f "$1/private_cupsd.pid" ] || return 1
  pid=$(cat "$1/private_cupsd.pid")
  [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = cupsd ]
}

# Whether process $1 still runs: a zombie that nobody reaps has ended.
running() {
  state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}

# cups-pdf reads its settings only from /etc/cups, one file per queue name
# given in its device URI; each scheduler gets a name of its own.
pdf_config() {
  echo "/etc/cups/cups-pdf-$(cat "$1/pdf-name").conf"
}

write_config() {
  dir=$1
  mkdir -p "$dir/etc/ppd" "$dir/etc/ssl" "$dir/spool/tmp" "$dir/cache" "$dir/state" \
    "$dir/log" "$dir/pdf" || return 1
  # The filters run as lp: every folder on the way must be open to it.
  chmod 755 "$dir" || return 1
  cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
SystemGroup root
User lp
Group lp
Sandboxing Relaxed
EOF
  cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel warn
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
JobRetryLimit 0
MaxJobs 0
PreserveJobHistory Yes
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow localhost
</Location>
# The usual policy: jobs from anyone who reaches the socket, their owner
# (or the system group) to change them, the system group (root, known by
# the socket's peer credentials) to change the queues.
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    Order deny,allow
  </Limit>
  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job Cancel-Job CUPS-Authenticate-Job>
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit CUPS-Get-Document>
    AuthType Default
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer Enable-Printer Disable-Printer Pause-Printer-After-Current-Job Hold-New-Jobs Release-Held-New-Jobs Deactivate-Printer Activate-Printer Restart-Printer Shutdown-Printer Startup-Printer Promote-Job Schedule-Job-After Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

# lpadmin, its notices (CUPS calls raw queues and drivers deprecated) kept
# in the log.
admin() {
  lpadmin "$@" 2>>"$dir/log/lpadmin.log"
}

add_queues() {
  dir=$1
  export CUPS_SERVER="$dir/cups.sock"
  # The port is a placeholder until a test names its own listener.
  admin -p smalltxt-raw -E -v socket://127.0.0.1:9 -m raw || return 1
  admin -p smalltxt-ps -E -v file:///dev/null -m drv:///sample.drv/generic.ppd || return 1
  name="smalltxt-$(basename "$dir" | tr -c 'A-Za-z0-9\n' '-')-$$"
  echo "$name" >"$dir/pdf-name"
  if cat >"$(pdf_config "$dir")" 2>/dev/null <<EOF
Out $dir/pdf
AnonDirName $dir/pdf
Spool $dir/spool/cups-pdf
Log $dir/log
Grp root
UserUMask 0022
EOF
  then
    admin -p smalltxt-pdf -E -v "cups-pdf:/$name" -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd ||
      pdf_missing "lpadmin failed: $(tail -n 1 "$dir/log/lpadmin.log")"
  else
    pdf_missing "cannot write $(pdf_config "$dir")"
  fi
  return 0
}

# Without its queue the PDF tests skip; the rest of the bench stands.
pdf_missing() {
  rm -f "$(pdf_config "$dir")" "$dir/pdf-name"
  echo "private_cupsd: no cups-pdf queue: $1" >&2
}

start() {
  dir=$1
  # The scheduler changes its queues for root only, and cups-pdf runs only
  # under a scheduler of root.
  [ "$(id -u)" -eq 0 ] || fail "needs root"
  command -v cupsd >/dev/null 2>&1 || fail "cupsd not found (Debian package cups)"
  command -v lpadmin >/dev/null 2>&1 || fail "lpadmin not found (Debian package cups-client)"
  mkdir -p "$dir" || fail "cannot make $dir"
  dir=$(cd "$dir" && pwd)
  [ -z "$(ls -A "$dir")" ] || fail "$dir is not empty"
  # A socket path is limited to 107 bytes.
  [ ${#dir} -le 90 ] || fail "$dir is too long a path for the scheduler's socket"
  write_config "$dir" || fail "cannot write the configuration into $dir"
  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null \
    >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/private_cupsd.pid"
  # Up in a second or so; give up after ten.
  tries=0
  until CUPS_SERVER="$dir/cups.sock" lpstat -r >/dev/null 2>&1; do
    if ! alive "$dir" || [ $tries -ge 100 ]; then
      echo "private_cupsd: the scheduler did not start; its log:" >&2
      cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null
      stop "$dir"
      exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  if ! add_queues "$dir"; then
    echo "private_cupsd: the queues could not be added:" >&2
    cat "$dir/log/lpadmin.log" >&2
    stop "$dir"
    exit 1
  fi
  echo "CUPS_SERVER=$dir/cups.sock"
}

stop() {
  dir=$1
  if [ -f "$dir/pdf-name" ]; then
    rm -f "$(pdf_config "$dir")" "$dir/pdf-name"
  fi
  alive "$dir" || return 0
  pid=$(cat "$dir/private_cupsd.pid")
  kill -TERM "$pid"
  tries=0
  while running "$pid"; do
    if [ $tries -ge 50 ]; then
      echo "private_cupsd: the scheduler $pid did not stop in 5 seconds: killed" >&2
      kill -KILL "$pid"
      break
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  rm -f "$dir/private_cupsd.pid"
}

run() {
  case "${CUPS_SERVER:-}" in
  */cups.sock)
    if alive "$(dirname "$CUPS_SERVER")"; then
      exec "$@"
    fi
    ;;
  esac
  dir=$(mktemp -d /tmp/smalltxt-cupsd.XXXXXX) || fail "cannot make a temporary folder"
  trap 'stop "$dir"; rm -rf "$dir"' EXIT
  trap 'exit 130' INT TERM
  if "$SCRIPT" start "$dir" >/dev/null; then
    export CUPS_SERVER="$dir/cups.sock"
    echo "private_cupsd: a private scheduler for the tests, pid $(cat "$dir/private_cupsd.pid")," \
      "CUPS_SERVER=$CUPS_SERVER" >&2
  else
    loud_skip
  fi
  "$@"
  status=$?
  exit $status
}

loud_skip() {
  cat >&2 <<'EOF'
****************************************************************
*** The private print scheduler did not start: the tests of  ***
*** real print queues are SKIPPED (see the reason above).    ***
****************************************************************
EOF
}

case "${1:-}" in
start) [ $# -eq 2 ] || fail "usage: $0 start DIR"; start "$2" ;;
stop) [ $# -eq 2 ] || fail "usage: $0 stop DIR"; stop "$2" ;;
run) [ $# -ge 2 ] || fail "usage: $0 run COMMAND ..."; shift; run "$@" ;;
*) fail "usage: $0 start DIR | stop DIR | run COMMAND ..." ;;
esac
