# Takes the metainfo's screenshots of the game, run offscreen through its automation channel
# (APP --headless --automation) with a data folder of its own: the home screen and a picture
# being coloured, as OUT/home.png and OUT/painting.png.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/data")
# The first picture, its body, leaf and plate tapped with three colours of the tray.
set(tools "Canvas/panel_play/menu_color/tools")
set(commands
  [[{"cmd":"advance","seconds":2}]]
  "{\"cmd\":\"screenshot\",\"path\":\"${OUT}/home.png\"}"
  [[{"cmd":"tap","at":"Canvas/panel_home/thumbs_view/thumbs/thumb"}]]
  [[{"cmd":"advance","seconds":2}]]
  "{\"cmd\":\"tap\",\"at\":\"${tools}/paint_tool\"}"
  [[{"cmd":"tap","at":[640,330]}]]
  "{\"cmd\":\"tap\",\"at\":\"${tools}/paint_tool[4]\"}"
  [[{"cmd":"tap","at":[640,470]}]]
  "{\"cmd\":\"tap\",\"at\":\"${tools}/paint_tool[8]\"}"
  [[{"cmd":"tap","at":[640,200]}]]
  [[{"cmd":"advance","seconds":1}]]
  "{\"cmd\":\"screenshot\",\"path\":\"${OUT}/painting.png\"}"
  [[{"cmd":"quit"}]])
list(JOIN commands "\n" text)
file(WRITE "${OUT}/commands.jsonl" "${text}\n")
# Port 1 has no development server: the screens show the game's own content only.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${OUT}/data ASAN_OPTIONS=detect_leaks=0
          "${APP}" --headless --automation --server-port 1
  INPUT_FILE "${OUT}/commands.jsonl"
  OUTPUT_VARIABLE answers
  ERROR_FILE "${OUT}/stderr.log"
  RESULT_VARIABLE status)
string(REGEX MATCHALL "[^\n]+" lines "${answers}")
list(LENGTH commands asked)
list(LENGTH lines answered)
if(NOT status EQUAL 0 OR NOT asked EQUAL answered OR answers MATCHES "\"ok\":false" OR
   NOT EXISTS "${OUT}/home.png" OR NOT EXISTS "${OUT}/painting.png")
  message(FATAL_ERROR "The game did not take the screenshots (status ${status}):\n${answers}\nsee ${OUT}/stderr.log")
endif()
