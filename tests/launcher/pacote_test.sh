#!/usr/bin/env bash
# The Debian package from end to end: made from the build, its contents and lintian, unpacked
# into a scratch root and started with a fresh home on a private X server (the user's copy
# appears, the sign-in screen opens), then a newer package over it that refreshes the program
# and keeps the shop's database and its orders. Usage: pacote_test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
trabalho=$(mktemp -d)
raiz=$trabalho/raiz
export HOME=$trabalho/casa
copia=$HOME/.local/share/corvanta
unset XDG_DATA_HOME XDG_CONFIG_HOME CORVANTA_CONFIG
export XDG_RUNTIME_DIR=$trabalho/execucao QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

xvfb=
encerra_programas() {
  # Only what runs from this test's scratch folders.
  local exe pid
  for exe in /proc/[0-9]*/exe; do
    pid=${exe#/proc/}; pid=${pid%/exe}
    case "$(readlink "$exe" 2>/dev/null)" in "$trabalho"/*) kill "$pid" 2>/dev/null || true;; esac
  done
  for _ in $(seq 50); do
    local vivo=0
    for exe in /proc/[0-9]*/exe; do
      case "$(readlink "$exe" 2>/dev/null)" in "$trabalho"/*) vivo=1;; esac
    done
    [ $vivo = 0 ] && return 0
    sleep 0.2
  done
}
limpa() {
  encerra_programas
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$trabalho"
}
trap limpa EXIT
falha() { echo "FALHOU: $*" >&2; exit 1; }

empacota() { # generator version -> prints the file made
  local saida=$trabalho/pacotes-$2
  CORVANTA_VERSAO_PACOTE=$2 cpack --config "$build/CPackConfig.cmake" -G "$1" -B "$saida" \
    >"$trabalho/cpack.log" 2>&1 || { cat "$trabalho/cpack.log" >&2; falha "cpack $1 $2"; }
  ls "$saida"/*."$( [ "$1" = DEB ] && echo deb || echo tar.gz )"
}

# --- contents ---
deb1=$(empacota DEB 10.2.13)
lista=$(dpkg-deb -c "$deb1")
for esperado in \
  "-rwxr-xr-x root/root .* ./opt/corvanta/zuziro-revedav$" \
  "-rwxr-xr-x root/root .* ./opt/corvanta/corvanta-cliente$" \
  "-rw-r--r-- root/root .* ./opt/corvanta/CorvantaCli$" \
  " ./opt/corvanta/pacote.versao$" \
  " ./opt/corvanta/logorel.jpg$" \
  " ./usr/share/applications/corvanta-cliente.desktop$" \
  " ./usr/share/icons/hicolor/16x16/apps/corvanta-cliente.png$" \
  " ./usr/share/icons/hicolor/48x48/apps/corvanta-cliente.png$" \
  " ./usr/share/icons/hicolor/256x256/apps/corvanta-cliente.png$" \
  " ./usr/share/doc/corvanta-cliente/copyright$" \
  " ./usr/share/doc/corvanta-cliente/changelog.gz$"; do
  grep -Eq -- "$esperado" <<<"$lista" || falha "falta no pacote: $esperado"
done
fora=$(grep -v -E ' \./(|opt/|usr/|usr/share/|opt/corvanta/.*|usr/share/(applications|icons|doc|lintian)/.*)$' <<<"$lista" || true)
[ -z "$fora" ] || falha "arquivos fora das pastas do pacote: $fora"
dependencias=$(dpkg-deb -f "$deb1" Depends)
for pacote in libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins qt6-translations-l10n libfbclient2 \
              firebird3.0-server-core libcurl4 libarchive13 libssl3 libc6; do
  grep -Eq "(^|, )$pacote( |,|$)" <<<"$dependencias" || falha "dependência ausente: $pacote em '$dependencias'"
done
lintian --fail-on error --tag-display-limit 0 "$deb1" || falha "lintian"

tgz=$(empacota TGZ 10.2.13)
conteudo=$(tar -tzf "$tgz")
for esperado in zuziro-revedav corvanta-cliente CorvantaCli logorel.jpg; do
  grep -qx "corvanta-cliente-10.2.13-Linux/$esperado" <<<"$conteudo" || falha "falta no arquivo portátil: $esperado"
done
if grep -Eq 'pacote.versao|usr/' <<<"$conteudo"; then falha "o arquivo portátil leva arquivos do pacote"; fi

# --- first start from the package, with an empty home ---
exec 5>"$trabalho/tela"
# -noreset: the package's launcher hands over to the copy's and leaves; the server stays up.
Xvfb -displayfd 5 -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$trabalho/tela" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$trabalho/tela")

inicia_e_espera_acesso() { # launcher; the client ends it once it is up
  "$1" &
  for _ in $(seq 120); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Conectar-se a Corvanta Network"' && return 0
    sleep 0.5
  done
  xwininfo -root -tree >&2 || true
  falha "a tela de acesso não abriu"
}
consulta_pedido() {
  encerra_programas
  echo "SELECT 'pedido=' || COD_PEDIDO || '/' || STATUS FROM PEDIDOS WHERE PEDIDO = 424242;" \
    | isql-fb -q -user SYSDBA "$copia/CorvantaCli"
}

# The portable archive runs where it is unpacked, its data beside it.
mkdir -p "$trabalho/portatil"
tar -xzf "$tgz" -C "$trabalho/portatil"
inicia_e_espera_acesso "$trabalho/portatil/corvanta-cliente-10.2.13-Linux/zuziro-revedav"
[ ! -e "$copia" ] || falha "o arquivo portátil criou uma cópia do usuário"
encerra_programas

mkdir -p "$raiz"
dpkg-deb -x "$deb1" "$raiz"
estado_instalado() { (cd "$raiz/opt/corvanta" && find . -printf '%p %s %T@\n' | sort); }
antes=$(estado_instalado)
inicia_e_espera_acesso "$raiz/opt/corvanta/zuziro-revedav"
for arquivo in zuziro-revedav corvanta-cliente CorvantaCli; do
  [ -f "$copia/$arquivo" ] || falha "a cópia do usuário não tem $arquivo"
done
[ "$(cat "$copia/pacote.copiado")" = 10.2.13 ] || falha "versão da cópia: $(cat "$copia/pacote.copiado")"
[ "$(estado_instalado)" = "$antes" ] || falha "a pasta instalada mudou"

# The shop types an order.
encerra_programas
echo "INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, STATUS, EMISSAO) VALUES (424242, '424242', 'Digitado', CURRENT_TIMESTAMP); COMMIT;" \
  | isql-fb -q -user SYSDBA "$copia/CorvantaCli"
grep -q 'pedido=424242/Digitado' <<<"$(consulta_pedido)" || falha "o pedido de teste não foi gravado"

# --- a newer package over it; the copy's client was damaged meanwhile ---
deb2=$(empacota DEB 10.2.14)
printf '#!/bin/sh\nexit 3\n' >"$copia/corvanta-cliente"
dpkg-deb -x "$deb2" "$raiz"
inicia_e_espera_acesso "$raiz/opt/corvanta/zuziro-revedav"
[ "$(cat "$copia/pacote.copiado")" = 10.2.14 ] || falha "a cópia não foi renovada: $(cat "$copia/pacote.copiado")"
cmp -s "$copia/corvanta-cliente" "$raiz/opt/corvanta/corvanta-cliente" || falha "o cliente da cópia não foi renovado"
grep -q 'pedido=424242/Digitado' <<<"$(consulta_pedido)" || falha "o banco local perdeu o pedido"
echo "pacote: ok"
