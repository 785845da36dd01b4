# The importer's data files, taken from Debian packages at configure time (nothing is
# committed): the substitute fonts under the names the substitution table gives them
# (fonts-urw-base35), the two fallback fonts in fonts/droid/ (fonts-droid-fallback,
# fonts-dejavu-core) and the CID-to-Unicode maps (poppler-data). They are copied into the
# build tree's data/ and installed into share/orvella/.
include(GNUInstallDirs)
set(ORVELLA_DATA_DIR ${CMAKE_BINARY_DIR}/data)
set(ORVELLA_INSTALLED_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/orvella)

set(urw /usr/share/fonts/type1/urw-base35)
set(cmap /usr/share/poppler/cMap)
set(orvella_data_files
  fonts/NimbusSanL-Regu ${urw}/NimbusSans-Regular.t1
  fonts/NimbusSanL-Bold ${urw}/NimbusSans-Bold.t1
  fonts/NimbusSanL-BoldItal ${urw}/NimbusSans-BoldItalic.t1
  fonts/NimbusSanL-ReguItal ${urw}/NimbusSans-Italic.t1
  fonts/NimbusMonL-Regu ${urw}/NimbusMonoPS-Regular.t1
  fonts/NimbusMonL-Bold ${urw}/NimbusMonoPS-Bold.t1
  fonts/NimbusMonL-ReguObli ${urw}/NimbusMonoPS-Italic.t1
  fonts/NimbusMonL-BoldObli ${urw}/NimbusMonoPS-BoldItalic.t1
  fonts/NimbusRomNo9L-Regu ${urw}/NimbusRoman-Regular.t1
  fonts/NimbusRomNo9L-ReguItal ${urw}/NimbusRoman-Italic.t1
  fonts/NimbusRomNo9L-Medi ${urw}/NimbusRoman-Bold.t1
  fonts/NimbusRomNo9L-MediItal ${urw}/NimbusRoman-BoldItalic.t1
  fonts/StandardSymL ${urw}/StandardSymbolsPS.t1
  fonts/Dingbats ${urw}/D050000L.t1
  fonts/droid/DroidSansFallback.ttf /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
  fonts/droid/DroidSans-Bold.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  cmaps/Adobe-CNS1-UCS2 ${cmap}/Adobe-CNS1/Adobe-CNS1-UCS2
  cmaps/Adobe-GB1-UCS2 ${cmap}/Adobe-GB1/Adobe-GB1-UCS2
  cmaps/Adobe-Japan1-UCS2 ${cmap}/Adobe-Japan1/Adobe-Japan1-UCS2
  cmaps/Adobe-Korea1-UCS2 ${cmap}/Adobe-Korea1/Adobe-Korea1-UCS2
)
list(LENGTH orvella_data_files count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET orvella_data_files ${i} name)
  list(GET orvella_data_files ${j} source)
  if(EXISTS ${source})
    configure_file(${source} ${ORVELLA_DATA_DIR}/${name} COPYONLY)
  else()
    message(WARNING "${source} is missing (scripts/install-deps.sh installs it): ${name} is left out")
  endif()
endforeach()
install(DIRECTORY ${ORVELLA_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orvella)

# Puts a data link beside the programs of the calling folder, so that they find the data
# files as an installed program finds its own.
function(orvella_link_data)
  file(CREATE_LINK ${CMAKE_BINARY_DIR}/data ${CMAKE_CURRENT_BINARY_DIR}/data SYMBOLIC)
endfunction()
