[playlist]
NumberOfEntries=2
File1=a.mp3
Title1=A
Length1=-1
File2=http://radio.example/live
Version=2
