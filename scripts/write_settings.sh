#!/usr/bin/env bash
# write_settings.sh FILE PORT BAUD STEP LOG_FOLDER HEADER [LOGLIM [EXCNAME]]: writes a settings
# file for a simulated device (8 data bits, no parity, one stop bit, Loglim 20 unless given, no
# exchange log unless EXCNAME is given, the other keys at their defaults).
set -euo pipefail
cat > "$1" <<INI
[Com]
Port=$2
BR=$3
PARITY=0
STOPBIT=0
FPAR=0
BYTESIZE=8
[Main]
Step=$4
Path=$5
RAWName=RAW_
BINName=BIN_
EXCName=${8:-}
Loglim=${7:-20}
Logheader=$6
Linefeed=20
[Cmd]
CID=12,34,56,78,90
INI
