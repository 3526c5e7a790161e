@echo off
rem The show with reduced flashing: vort.exe --gentle, from the folder this file is in.
start "" "%~dp0vort.exe" --gentle %*
