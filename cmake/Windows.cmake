# Strovia on Windows: the programs side by side in one folder, as scripts/windows packs them
# with Qt's DLLs and plugins for the installer and the portable archive.
install(TARGETS strovia strovia-cli strovia-mdbread RUNTIME DESTINATION .)
install(TARGETS strovia-draw LIBRARY DESTINATION . RUNTIME DESTINATION .)
